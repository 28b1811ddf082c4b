#include "platform/ProgramLauncher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/DirectoryNames.h"

namespace kw::platform {
namespace {

// The places a program is looked for, in order.
std::vector<std::string> SearchDirectories() {
    std::vector<std::string> dirs;
    std::error_code error;
    auto cwd = std::filesystem::current_path(error);
    dirs.push_back(error ? std::string(".") : cwd.string());
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) dirs.push_back(self.parent_path().string());
    if (const char* path = std::getenv("PATH")) {
        std::string text = path;
        std::size_t start = 0;
        for (;;) {
            std::size_t end = text.find(':', start);
            std::string dir =
                text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            dirs.push_back(dir.empty() ? dirs.front()
                                       : dir);  // an empty entry is the current directory
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    return dirs;
}

bool IsExecutableFile(const std::string& path) {
    return IsRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindProgram(const std::string& name) {
    // A plain program name only: a path would bypass the look-up.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return {};
    for (const std::string& dir : SearchDirectories()) {
        // The exact spelling first, then any spelling of the name.
        if (IsExecutableFile(dir + '/' + name)) return dir + '/' + name;
        for (const std::string& entry : ListEntries(dir)) {
            if (SameNameIgnoringCase(entry, name) && IsExecutableFile(dir + '/' + entry))
                return dir + '/' + entry;
        }
    }
    return {};
}

Status ReplaceProcess(const std::string& name) {
    std::string path = FindProgram(name);
    if (path.empty()) return Status::Fail("Program " + name + " not found");
    std::fflush(nullptr);
    std::vector<char*> argv{path.data(), nullptr};
    execv(path.c_str(), argv.data());
    return Status::Fail("Cannot start " + path + ": " + std::strerror(errno));
}

}  // namespace kw::platform
