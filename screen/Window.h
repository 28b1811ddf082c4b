#pragma once
// Menus and forms: RunWindow draws the window described by s.window and runs
// it. Afterwards CurRow is 0 when the user pressed Esc, else the row chosen
// or left on; LastEntry holds the key that ended the window.
#include <string>

#include "screen/Screen.h"

namespace kw::screen {

// Modes: 1 form, 2 menu (0 is taken as 2), 3 form cell edit without moving
// on, 4 fixed window (arrow keys only leave it), 5 or more draw only and
// return at once. Returns the mode used (2 for 0).
int RunWindow(Screen& s, int mode);

// The key-table selection of a window: "" becomes "1004007001"; a selection
// shorter than 9 characters is completed to 10 with the tail of "1004007001".
std::string WindowKeySelection(const std::string& selection);

}  // namespace kw::screen
