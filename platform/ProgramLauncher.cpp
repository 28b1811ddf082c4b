/*
 * Turns a bare program name into a full path and hands the process over to it. ReplaceProcess asks
 * FindProgram, which builds the directory list from the running program's own folder and PATH, and
 * FindProgramIn walks that list. An empty path means not found all the way up, and becomes a
 * failure status only in ReplaceProcess.
 */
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

bool IsExecutableFile(const std::string& path) {
    return IsRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

// The directory of the running program's file.
std::string OwnDirectory() {
    // When the link cannot be read the result is empty, which ProgramSearchDirectories leaves out.
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

}  // namespace

// Example: own directory "/app" and PATH "/usr/bin::bin:/opt/x" give "/app", "/usr/bin", "/opt/x".
// An empty PATH adds nothing.
std::vector<std::string> ProgramSearchDirectories(const std::string& ownDirectory,
                                                  const std::string& pathVariable) {
    std::vector<std::string> dirs;
    if (!ownDirectory.empty() && ownDirectory.front() == '/') dirs.push_back(ownDirectory);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = pathVariable.find(':', start);
        std::string dir = pathVariable.substr(start, end == std::string::npos ? end : end - start);
        if (!dir.empty() && dir.front() == '/') dirs.push_back(std::move(dir));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return dirs;
}

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    return FindProgramIn(name, ProgramSearchDirectories(OwnDirectory(), path ? path : ""));
}

std::string FindProgramIn(const std::string& name, const std::vector<std::string>& directories) {
    // A plain program name only: a path would bypass the look-up.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return {};
    // Directory order outranks spelling: a differently cased match in an earlier directory wins
    // over an exact one in a later directory.
    for (const std::string& dir : directories) {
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
    // exec discards this process's memory, and with it any stdio output still buffered.
    std::fflush(nullptr);
    // The new program gets its own path as argv[0] and no further arguments; execv passes the
    // present environment on.
    std::vector<char*> argv{path.data(), nullptr};
    execv(path.c_str(), argv.data());
    return Status::Fail("Cannot start " + path + ": " + std::strerror(errno));
}

}  // namespace kw::platform
