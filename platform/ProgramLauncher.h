#pragma once
// Starting the exit program in place of this one.
#include <string>
#include <vector>

#include "platform/Result.h"

namespace kw::platform {

// The directories a program is looked for in, in order: the running
// program's own directory, then the absolute directories of the PATH text.
// Never the current directory: it is the shared installation folder, which
// everyone in the shop can write, so empty and relative PATH entries (which
// stand for it) are passed over.
std::vector<std::string> ProgramSearchDirectories(const std::string& ownDirectory,
                                                  const std::string& pathVariable);
// Where a program name is found: case-insensitively in those directories of
// this process (its own directory, its PATH). Empty when nowhere.
std::string FindProgram(const std::string& name);
// The same search in the given directories.
std::string FindProgramIn(const std::string& name, const std::vector<std::string>& directories);
// Replaces this process with the named program (exec). Returns only when it
// is found nowhere or cannot be started.
Status ReplaceProcess(const std::string& name);

}  // namespace kw::platform
