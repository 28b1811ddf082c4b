/*
 * Multiplies the available pages by the page size, widened to 64 bits first so that a 32-bit long
 * cannot overflow.
 */
#include "platform/Memory.h"

#include <unistd.h>

namespace kw::platform {

std::int64_t FreeMemoryBytes() {
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::int64_t>(pages) * pageSize;
}

}  // namespace kw::platform
