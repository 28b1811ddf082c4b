#include "platform/GroupShared.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace kw::platform {

Status ShareFileWithGroup(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || fchmod(fd, (info.st_mode & 07777) | S_IRGRP | S_IWGRP) != 0)
        return Status::Fail(std::string("Cannot open a file to the group: ") + std::strerror(errno));
    return Status::Ok();
}

Status MakeGroupSharedFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0775) != 0) {
        if (errno == EEXIST) return Status::Ok();
        return Status::Fail("Cannot make the folder " + path + ": " + std::strerror(errno));
    }
    // Only a folder this process made is changed: another account's folder is left as it is.
    if (::chmod(path.c_str(), 0775) != 0)
        return Status::Fail("Cannot open the folder " + path + " to the group: " +
                            std::strerror(errno));
    return Status::Ok();
}

}  // namespace kw::platform
