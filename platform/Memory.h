#pragma once
// The amount of free memory, as the menus show it on request.
#include <cstdint>

namespace kw::platform {

// Bytes of physical memory the machine has free now (0 when unknown).
std::int64_t FreeMemoryBytes();

}  // namespace kw::platform
