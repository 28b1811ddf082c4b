#include "platform/ByteLock.h"

#include <fcntl.h>

#include <cerrno>

namespace kw::platform {
namespace {

// A lock of the given type on [from, from + length), for F_OFD_* requests.
struct flock Range(short type, long from, long length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = from;
    lock.l_len = length;
    lock.l_pid = 0;
    return lock;
}

}  // namespace

bool SetByteLock(int fd, long byte, short type) {
    struct flock lock = Range(type, byte, 1);
    while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

bool ByteRangeHeld(int fd, long from, long length, long* holder) {
    struct flock lock = Range(F_WRLCK, from, length);
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return false;
    if (holder) *holder = static_cast<long>(lock.l_start);
    return true;
}

bool ByteHeldExclusive(int fd, long byte) {
    // A shared request on the byte meets only an exclusive lock.
    struct flock lock = Range(F_RDLCK, byte, 1);
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace kw::platform
