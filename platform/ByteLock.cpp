/*
 * Locks or unlocks a single byte without waiting, trying again only after a signal.
 */
#include "platform/ByteLock.h"

#include <fcntl.h>

#include <cerrno>

namespace kw::platform {

bool SetByteLock(int fd, long byte, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    // The kernel refuses open-file-description locks unless this is zero.
    lock.l_pid = 0;
    while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace kw::platform
