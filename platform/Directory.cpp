/*
 * Makes a folder path and reports the outcome as a Status.
 */
#include "platform/Directory.h"

#include <system_error>
#include <filesystem>

namespace kw::platform {

Status MakeDirectory(const std::string& path) {
    std::error_code error;
    // With error passed, failures are stored there, not thrown.
    std::filesystem::create_directories(path, error);
    if (error) return Status::Fail("cannot make " + path + ": " + error.message());
    return {};
}

}  // namespace kw::platform
