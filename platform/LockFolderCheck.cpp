/*
 * Answers in the order a lock would need: the folder first, then each regular file in it, stopping
 * at the first obstacle. When lstat finds no folder, the data folder's own permissions decide
 * whether one can be made, and it is made on the spot, so the check has a side effect. Missing
 * turns refused access bits into the words of the failure text.
 */
#include "platform/LockFolderCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/DirectoryNames.h"
#include "platform/SharedFiles.h"

namespace kw::platform {
namespace {

// Asks for the effective user and group, the ones that count when a file is opened. On refusal
// errno stays set for the caller.
bool Can(const std::string& path, int what) {
    return faccessat(AT_FDCWD, path.c_str(), what, AT_EACCESS) == 0;
}

// The permissions of what (R_OK, W_OK, X_OK) this account lacks on path, in words.
std::string Missing(const std::string& path, int what) {
    // Must come first: a read-only file system refuses writing whatever the mode bits say, and
    // only errno tells the two apart.
    if (!Can(path, what) && errno == EROFS) return "write permission (a read-only file system)";
    std::vector<std::string> names;
    if ((what & R_OK) && !Can(path, R_OK)) names.push_back("read");
    if ((what & W_OK) && !Can(path, W_OK)) names.push_back("write");
    if ((what & X_OK) && !Can(path, X_OK)) names.push_back("search");
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With three names this gives "read, write and search": i = 1 adds a comma, i = 2 is the
        // last and adds "and".
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text.empty() ? text : text + " permission";
}

}  // namespace

std::string LockFolderOf(const std::string& dataFolder) { return dataFolder + "/.kwlock"; }

Status CheckLockFolder(const std::string& dataFolder) {
    const std::string folder = LockFolderOf(dataFolder);
    struct stat info {};
    // lstat does not follow links, so a symbolic link named .kwlock fails the folder test below,
    // even when it points to a folder.
    if (::lstat(folder.c_str(), &info) != 0) {
        if (std::string missing = Missing(dataFolder, W_OK | X_OK); !missing.empty()) {
            return Status::Fail("The lock folder " + folder + " cannot be made: " + dataFolder +
                                " lacks " + missing);
        }
        if (Status made = MakeSharedDirectory(folder); !made) return made;
        return Status::Ok();
    }
    if (!S_ISDIR(info.st_mode)) return Status::Fail("The lock folder " + folder + " is not a folder");
    if (std::string missing = Missing(folder, R_OK | W_OK | X_OK); !missing.empty())
        return Status::Fail("The lock folder " + folder + " lacks " + missing);
    for (const std::string& name : ListEntries(folder)) {
        const std::string file = folder + "/" + name;
        if (!IsRegularFile(file)) continue;
        if (std::string missing = Missing(file, R_OK | W_OK); !missing.empty())
            return Status::Fail("The lock file " + file + " lacks " + missing);
    }
    return Status::Ok();
}

}  // namespace kw::platform
