/*
 * Holds a byte-range lock on the lock file belonging to a data file. The first attempt opens that
 * file, making its folder if needed, and the descriptor then stays open for later attempts until
 * the destructor. Take is a polling loop around TryTake, which does all the opening and locking
 * and records the reason for a failure.
 */
#include "platform/SpanLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/ByteLock.h"
#include "platform/RecordLocks.h"
#include "platform/SharedFiles.h"

namespace kw::platform {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(50);

}  // namespace

SpanLock::SpanLock(const std::string& dataPath, long byte)
    : path_(RecordLocks::LockFilePath(dataPath)), byte_(byte) {}

SpanLock::~SpanLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the description releases its lock
}

SpanLock::Outcome SpanLock::TryTake(Kind kind) {
    // A failed open leaves fd_ at -1, so the next attempt goes through the whole opening again.
    if (fd_ < 0) {
        // What is made here is group-readable and group-writable whatever the
        // umask, so that every account of the shop's group can lock it.
        const std::string dir = std::filesystem::path(path_).parent_path().string();
        if (IsSymbolicLink(dir)) {
            failure_ = LinkRefusal(dir);
            return Outcome::Failed;
        }
        if (::mkdir(dir.c_str(), 0775) == 0) {
            ::chmod(dir.c_str(), 0775);
        } else if (errno != EEXIST) {
            failure_ = "Cannot make the lock folder " + dir + ": " + std::strerror(errno);
            return Outcome::Failed;
        }
        // O_EXCL tells a file made here from one already there: only the new one has its mode
        // changed. It also never follows a link, and the second open refuses one with ELOOP.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
        if (fd_ >= 0) {
            ::fchmod(fd_, 0664);
        } else if (errno == EEXIST) {
            fd_ = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd_ < 0 && errno == ELOOP) {
            failure_ = LinkRefusal(path_);
            return Outcome::Failed;
        }
        if (fd_ < 0) {
            failure_ = "Cannot open the lock file " + path_ + ": " + std::strerror(errno);
            return Outcome::Failed;
        }
    }
    if (SetByteLock(fd_, byte_, kind == Kind::Exclusive ? F_WRLCK : F_RDLCK)) {
        held_ = true;
        return Outcome::Granted;
    }
    // These two errors mean a conflicting lock, which is worth retrying; others end Take at once.
    if (errno == EAGAIN || errno == EACCES) return Outcome::Busy;
    failure_ = "Cannot lock " + path_ + ": " + std::strerror(errno);
    return Outcome::Failed;
}

SpanLock::Outcome SpanLock::Take(Kind kind, std::chrono::milliseconds patience,
                                 const std::function<void()>& waiting) {
    const auto start = std::chrono::steady_clock::now();
    bool told = false;
    for (;;) {
        const Outcome outcome = TryTake(kind);
        if (outcome != Outcome::Busy) return outcome;
        // Checked after an attempt, so zero patience still tries once. With 120 ms, attempts fall
        // at about 0, 50, 100 and 150 ms, and the last returns Busy.
        if (patience != kNoLimit && std::chrono::steady_clock::now() - start >= patience)
            return Outcome::Busy;
        if (!told && waiting) waiting();
        told = true;
        std::this_thread::sleep_for(kRetryPause);
    }
}

void SpanLock::Release() {
    if (held_ && fd_ >= 0) SetByteLock(fd_, byte_, F_UNLCK);
    held_ = false;
}

}  // namespace kw::platform
