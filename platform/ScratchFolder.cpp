/*
 * Makes a uniquely named folder with mkdtemp and removes it in the destructor; a non-empty path_
 * is what marks an object as the owner.
 */
#include "platform/ScratchFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kw::platform {

Result<ScratchFolder> ScratchFolder::Make(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it gets a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        return Error{"cannot make a temporary folder " + pattern + ": " + std::strerror(errno)};
    return ScratchFolder(std::string(name.data()));
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace kw::platform
