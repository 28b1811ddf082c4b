#pragma once
// Making directories (installations, lock folders).
#include <string>

#include "platform/Result.h"

namespace kw::platform {

// Makes the directory (and its parents) when it does not exist yet, each
// folder made as MakeSharedDirectory makes one.
Status MakeDirectory(const std::string& path);

}  // namespace kw::platform
