/*
 * Asks the kernel about one permission at a time and turns the refusals into words for a message.
 * WhyNoFilesIn settles with stat that the path is a folder before it hands over to
 * MissingPermissions, which by itself names a missing path as lacking everything asked for.
 */
#include "platform/FolderAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kw::platform {
namespace {

bool Can(const std::string& path, int what) {
    // AT_EACCESS tests the effective user and group, the ones an open would be judged by, not the
    // real ones.
    return faccessat(AT_FDCWD, path.c_str(), what, AT_EACCESS) == 0;
}

}  // namespace

std::string MissingPermissions(const std::string& path, int what) {
    // errno must be read straight after the failed check, before another call can overwrite it.
    if (!Can(path, what) && errno == EROFS) return "write permission (a read-only file system)";
    std::vector<std::string> names;
    if ((what & R_OK) && !Can(path, R_OK)) names.push_back("read");
    if ((what & W_OK) && !Can(path, W_OK)) names.push_back("write");
    if ((what & X_OK) && !Can(path, X_OK)) names.push_back("search");
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Three names join as "read, write and search", two as "read and write".
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text.empty() ? text : text + " permission";
}

std::string WhyNoFilesIn(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "does not exist" : "cannot be looked at";
    if (!S_ISDIR(info.st_mode)) return "is not a folder";
    if (std::string missing = MissingPermissions(folder, W_OK | X_OK); !missing.empty())
        return "lacks " + missing;
    return "";
}

}  // namespace kw::platform
