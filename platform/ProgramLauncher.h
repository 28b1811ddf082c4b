#pragma once
// Starting the exit program in place of this one.
#include <string>

#include "platform/Result.h"

namespace kw::platform {

// Where a program name is found: case-insensitively in the current directory,
// then the running program's directory, then PATH. Empty when nowhere.
std::string FindProgram(const std::string& name);
// Replaces this process with the named program (exec). Returns only when it
// is found nowhere or cannot be started.
Status ReplaceProcess(const std::string& name);

}  // namespace kw::platform
