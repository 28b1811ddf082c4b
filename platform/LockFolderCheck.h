#pragma once
// Whether this account can use the lock folder (".kwlock") of a data folder:
// the folder can be made, or it is there with read, write and search
// permission, and every lock file in it can be read and written. Made when
// missing and possible. The failure names the folder (or file) and the
// permission that is missing.
#include <string>

#include "platform/Result.h"

namespace kw::platform {

// The lock folder of a data folder.
std::string LockFolderOf(const std::string& dataFolder);

Status CheckLockFolder(const std::string& dataFolder);

}  // namespace kw::platform
