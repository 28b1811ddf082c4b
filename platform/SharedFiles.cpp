#include "platform/SharedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kw::platform {
namespace {

constexpr mode_t kGroupFile = S_IRGRP | S_IWGRP;
constexpr mode_t kGroupFolder = S_IRGRP | S_IWGRP | S_IXGRP;

// Adds the group bits to what the umask left of the mode just given.
void AddGroupBits(int fd, mode_t bits) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return;
    mode_t wanted = (info.st_mode & 07777) | bits;
    if (wanted != (info.st_mode & 07777)) fchmod(fd, wanted);
}

}  // namespace

int OpenShared(const std::string& path, int flags, mode_t mode, Links links) {
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    if ((flags & O_CREAT) == 0) return ::open(path.c_str(), flags);
    const bool exclusive = (flags & O_EXCL) != 0;
    for (;;) {
        // An existing file is opened as it is; only a file made here gets the group bits.
        if (!exclusive) {
            int fd = ::open(path.c_str(), flags & ~O_CREAT);
            if (fd >= 0 || errno != ENOENT) return fd;
        }
        int fd = ::open(path.c_str(), flags | O_EXCL, mode);
        if (fd >= 0) {
            int saved = errno;
            AddGroupBits(fd, kGroupFile);
            errno = saved;
            return fd;
        }
        // Another process made it in between, or O_EXCL was asked for itself.
        if (errno != EEXIST || exclusive) return -1;
    }
}

bool IsSymbolicLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string LinkRefusal(const std::string& name) { return name + " is a link: remove it"; }

Status MakeSharedDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0775) != 0) {
        int error = errno;
        struct stat info {};
        if (error == EEXIST && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return Status::Fail(LinkRefusal(path));
        if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return Status::Ok();
        return Status::Fail("Cannot make the folder " + path + ": " + std::strerror(error));
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The set-group-ID bit the folder took from its parent is kept.
        AddGroupBits(fd, kGroupFolder);
        ::close(fd);
    }
    return Status::Ok();
}

}  // namespace kw::platform
