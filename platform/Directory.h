#pragma once
// Making directories (installations, lock folders).
#include <string>

#include "platform/Result.h"

namespace kw::platform {

// Makes the directory (and its parents) when it does not exist yet.
Status MakeDirectory(const std::string& path);

}  // namespace kw::platform
