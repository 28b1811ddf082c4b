#pragma once
// Run-time file errors: a data file that cannot be opened, a record read
// beyond the end, a failed write. They are shown on the message line with the
// file's name and wait for Esc; a failed write then ends the run (status 2).
#include <string_view>

#include "screen/Screen.h"

namespace kw::screen {

// Shows the error and waits for Esc; the caller goes on with an empty record.
void ShowFileError(Screen& s, std::string_view fileName);
// Shows the error, waits for Esc, and ends the run with status 2: nothing is
// reported as done that was not done.
[[noreturn]] void EndOnWriteError(Screen& s, std::string_view fileName);
// The same for a file that cannot be opened or read ("File Error: NAME").
// Both leave their message on the screen after the Esc, so that the last
// snapshot of the run shows why it ended.
[[noreturn]] void EndOnFileError(Screen& s, std::string_view fileName);
// A file the program makes for itself with a symbolic link in its place: the
// link is named, nothing is written through it, and the run ends (status 2).
[[noreturn]] void EndOnRefusedLink(Screen& s, std::string_view fileName);

}  // namespace kw::screen
