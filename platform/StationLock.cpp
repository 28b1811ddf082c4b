/*
 * Claims a station number by write-locking the byte at that offset in one common lock file. The
 * open descriptor is the claim itself: fd_ is set only once the lock is granted, and closing it
 * gives the station up.
 */
#include "platform/StationLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ByteLock.h"
#include "platform/SharedFiles.h"

namespace kw::platform {
namespace {

// Earlier versions locked the station in "STATIONS" (see EarlierVersionLocks.h).
constexpr const char* kStationLockName = "STATIONS.LCK";

}  // namespace

StationLock::~StationLock() { Release(); }

void StationLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the description releases its lock
    fd_ = -1;
}

StationLock::Outcome StationLock::Take(const std::string& lockFolder, int station,
                                       std::string* failure) {
    auto fail = [&](const std::string& message) {
        if (failure) *failure = message;
        return Outcome::Failed;
    };
    // An earlier claim goes first, even if the new one then fails. Kept open, its separate file
    // description would make a repeated Take of the same station answer InUse.
    Release();
    if (Status made = MakeSharedDirectory(lockFolder); !made) return fail(made.message());
    const std::string path = lockFolder + "/" + kStationLockName;
    int fd = OpenShared(path, O_RDWR | O_CREAT | O_CLOEXEC, 0664, Links::Refuse);
    if (fd < 0 && errno == ELOOP) return fail(LinkRefusal(path));
    if (fd < 0) return fail("Cannot open the lock file " + path + ": " + std::strerror(errno));
    if (!SetByteLock(fd, station, F_WRLCK)) {
        // Saved because close may change errno, which decides between InUse and Failed.
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES) return Outcome::InUse;
        return fail("Cannot lock " + path + ": " + std::strerror(error));
    }
    fd_ = fd;
    return Outcome::Held;
}

}  // namespace kw::platform
