/*
 * Repeats fdatasync only while a signal interrupts it; another error ends the loop as a failed
 * Status.
 */
#include "platform/FileSync.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kw::platform {

Status SyncFileData(int fd, const std::string& name) {
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR)
            return Status::Fail("Cannot sync " + name + ": " + std::strerror(errno));
    }
    return Status::Ok();
}

}  // namespace kw::platform
