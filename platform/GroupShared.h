#pragma once
// Files and folders that every account of the shop's group uses (the lock
// folder and what the index kit keeps there): readable and writable by the
// group whatever the umask of the program that made them.
#include <string>

#include "platform/Result.h"

namespace kw::platform {

// Adds group read and write to a file this process has just made.
Status ShareFileWithGroup(int fd);
// Makes the folder when it is missing, open to the group (read, write, search).
Status MakeGroupSharedFolder(const std::string& path);

}  // namespace kw::platform
