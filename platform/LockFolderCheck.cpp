/*
 * Walks from the outside in and returns at the first failure: the data folder when the lock folder
 * has yet to be made, otherwise the lock folder itself and then the files in it. Each stage puts
 * the path it was testing into its message, and the wording of the missing permissions comes from
 * MissingPermissions.
 */
#include "platform/LockFolderCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DirectoryNames.h"
#include "platform/FolderAccess.h"
#include "platform/SharedFiles.h"

namespace kw::platform {
std::string LockFolderOf(const std::string& dataFolder) { return dataFolder + "/.kwlock"; }

Status CheckLockFolder(const std::string& dataFolder) {
    const std::string folder = LockFolderOf(dataFolder);
    struct stat info {};
    // lstat does not follow a symbolic link, so a link under this name, even one to a folder,
    // fails the S_ISDIR test below.
    if (::lstat(folder.c_str(), &info) != 0) {
        // Tested before the making, so that the message can name the permission missing on the
        // data folder.
        if (std::string missing = MissingPermissions(dataFolder, W_OK | X_OK); !missing.empty()) {
            return Status::Fail("The lock folder " + folder + " cannot be made: " + dataFolder +
                                " lacks " + missing);
        }
        if (Status made = MakeSharedDirectory(folder); !made) return made;
        return Status::Ok();
    }
    if (!S_ISDIR(info.st_mode)) return Status::Fail("The lock folder " + folder + " is not a folder");
    if (std::string missing = MissingPermissions(folder, R_OK | W_OK | X_OK); !missing.empty())
        return Status::Fail("The lock folder " + folder + " lacks " + missing);
    for (const std::string& name : ListEntries(folder)) {
        const std::string file = folder + "/" + name;
        if (!IsRegularFile(file)) continue;
        // A file has permissions of its own, so a usable folder does not yet mean that its files
        // can be opened.
        if (std::string missing = MissingPermissions(file, R_OK | W_OK); !missing.empty())
            return Status::Fail("The lock file " + file + " lacks " + missing);
    }
    return Status::Ok();
}

}  // namespace kw::platform
