#include "platform/Directory.h"

#include <filesystem>

#include "platform/SharedFiles.h"

namespace kw::platform {

Status MakeDirectory(const std::string& path) {
    // Each folder that is missing is made as every folder of an installation
    // is (group-readable, -writable and -searchable whatever the umask, never
    // writable by others); the folders already there are left as they are.
    std::filesystem::path made;
    for (const auto& part : std::filesystem::path(path)) {
        made /= part;
        std::error_code error;
        if (std::filesystem::is_directory(made, error)) continue;
        if (Status s = MakeSharedDirectory(made.string()); !s)
            return Status::Fail("cannot make " + path + ": " + s.message());
    }
    return {};
}

}  // namespace kw::platform
