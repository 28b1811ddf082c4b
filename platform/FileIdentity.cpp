/*
 * Turns one lstat of a path into a comparable value; any failed lstat gives the default identity,
 * with exists false.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace kw::platform {

FileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    return {true, static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino),
            static_cast<unsigned long long>(info.st_size)};
}

}  // namespace kw::platform
