/*
 * Holds locks as bytes of a lock file that stands for a data file: a record takes the byte of its
 * number, an index takes kIndexLockByte. Records are first gathered by LogRecord, which locks
 * nothing; LockRecordSet then takes the whole set or none, and ClearRecord or ClearFile gives
 * locks back. An index is locked directly by TryLockIndex or LockIndex and released by
 * UnlockIndex. Both kinds share the LockFile objects in files_, the time limit wait_ and one
 * waiting notice.
 */
#include "platform/RecordLocks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/ByteLock.h"
#include "platform/LockFolderCheck.h"
#include "platform/SharedFiles.h"
#include "platform/StopSignals.h"

namespace kw::platform {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(20);

// The data path in one spelling, so that one file has one lock file entry.
std::string Normal(const std::string& path) {
    // Works on the text alone: "/data/x/../a.dat" becomes "/data/a.dat", but symbolic links are
    // not resolved. If the absolute path cannot be formed, the path as given is used.
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

// Record numbers stay below kIndexLockByte, so a record lock can never fall on the byte of the
// index lock.
bool ValidRecordNo(long recordNo) { return recordNo >= 0 && recordNo < kIndexLockByte; }

}  // namespace

// One open lock file and the bytes this object holds in it. Ready must have succeeded before Take,
// which uses fd unchecked.
struct RecordLocks::LockFile {
    std::string path;
    int fd = -1;
    std::set<long> held;  // bytes locked through fd

    ~LockFile() {
        if (fd >= 0) ::close(fd);  // closing the description releases its locks
    }
    // Opens (and makes, group-writable) the lock file when it is not open yet.
    Status Ready() {
        if (fd >= 0) return Status::Ok();
        std::string dir = std::filesystem::path(path).parent_path().string();
        if (Status made = MakeSharedDirectory(dir); !made) {
            return Status::Fail("Cannot make the lock folder " + dir + ": " + made.message());
        }
        fd = OpenShared(path, O_RDWR | O_CREAT | O_CLOEXEC);
        if (fd < 0)
            return Status::Fail("Cannot open the lock file " + path + ": " + std::strerror(errno));
        return Status::Ok();
    }
    // On false, errno tells the caller why: EAGAIN or EACCES means another holder, anything else a
    // real error. A byte already held is granted without asking again; holds are not counted, so
    // one Release ends them.
    bool Take(long byte) {
        if (held.count(byte) != 0) return true;
        if (!SetByteLock(fd, byte, F_WRLCK)) return false;
        held.insert(byte);
        return true;
    }
    // Releasing a byte that is not held does nothing, so callers need not check first.
    void Release(long byte) {
        if (held.erase(byte) != 0 && fd >= 0) SetByteLock(fd, byte, F_UNLCK);
    }
};

RecordLocks::RecordLocks(std::chrono::milliseconds wait, std::chrono::milliseconds notice)
    : wait_(wait), noticeAfter_(notice) {}

// Called after each refused attempt. The first call starts the clock; once noticeAfter_ has passed
// the notice is shown, a single time per wait.
void RecordLocks::StillWaiting() {
    const auto now = std::chrono::steady_clock::now();
    if (!waitingSince_) waitingSince_ = now;
    if (!noticeShown_ && notice_ != nullptr && now - *waitingSince_ >= noticeAfter_) {
        noticeShown_ = true;
        notice_->Waiting();
    }
}

// WaitOver is sent only if Waiting was, so the two calls stay paired even for waits too short to
// show anything.
void RecordLocks::WaitEnded() {
    waitingSince_.reset();
    if (!noticeShown_) return;
    noticeShown_ = false;
    if (notice_ != nullptr) notice_->WaitOver();
}

RecordLocks::~RecordLocks() = default;

// Example: "/data/kunden.dat" gives "/data/.kwlock/KUNDEN.DAT". Upper case lets different
// spellings of the file name share one lock file; the folder's spelling is kept.
std::string RecordLocks::LockFilePath(const std::string& dataPath) {
    std::filesystem::path path(Normal(dataPath));
    std::string name = path.filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return LockFolderOf(path.parent_path().string()) + "/" + name;
}

RecordLocks::LockFile& RecordLocks::LockFileFor(const std::string& dataPath) {
    // The index kit locks the same path for every command: an absolute path
    // seen before is not normalised again.
    if (auto hit = byCallerPath_.find(dataPath); hit != byCallerPath_.end()) return *hit->second;
    std::string lockPath = LockFilePath(dataPath);
    auto& entry = files_[lockPath];
    if (!entry) {
        entry = std::make_unique<LockFile>();
        entry->path = lockPath;
    }
    // A relative path is not remembered, since its meaning changes with the working directory. The
    // stored pointer is borrowed from files_, so an entry removed there must be removed here too.
    if (!dataPath.empty() && dataPath[0] == '/') byCallerPath_[dataPath] = entry.get();
    return *entry;
}

Status RecordLocks::LogRecord(const std::string& dataPath, long recordNo) {
    if (!ValidRecordNo(recordNo))
        return Status::Fail("Bad record number " + std::to_string(recordNo));
    logged_.insert({Normal(dataPath), recordNo});
    return Status::Ok();
}

Status RecordLocks::LockRecordSet() {
    // The deadline is looked at only after a refused attempt, so even a wait of zero tries once.
    // An empty set succeeds at once.
    auto deadline = std::chrono::steady_clock::now() + wait_;
    for (;;) {
        // All or nothing: what this attempt took is given back when any lock
        // is refused, so two waiting workstations cannot hold each other up.
        std::vector<std::pair<LockFile*, long>> taken;
        bool all = true;
        for (const auto& [dataPath, recordNo] : logged_) {
            LockFile& file = LockFileFor(dataPath);
            if (Status ready = file.Ready(); !ready) {
                for (auto& [f, byte] : taken) f->Release(byte);
                WaitEnded();
                return ready;
            }
            // A record locked earlier is left out of taken, so giving back a failed attempt does
            // not release it.
            if (file.held.count(recordNo) != 0) continue;
            if (!file.Take(recordNo)) {
                if (errno != EAGAIN && errno != EACCES) {
                    // The text is built before the releases, whose own system calls could
                    // overwrite errno.
                    std::string message = "Cannot lock " + file.path + ": " + std::strerror(errno);
                    for (auto& [f, byte] : taken) f->Release(byte);
                    WaitEnded();
                    return Status::Fail(message);
                }
                all = false;
                break;
            }
            taken.emplace_back(&file, recordNo);
        }
        if (all) {
            WaitEnded();
            return Status::Ok();
        }
        for (auto& [f, byte] : taken) f->Release(byte);
        if (std::chrono::steady_clock::now() >= deadline || StopSignal() != 0) {
            WaitEnded();
            return Status::Fail("A record is locked by another workstation");
        }
        StillWaiting();
        // Nothing from the failed attempt is held during this pause, so the other workstation can
        // complete its set.
        std::this_thread::sleep_for(kRetryPause);
    }
}

// Takes the record out of the logged set as well as unlocking it; otherwise the next LockRecordSet
// would lock it again. Clearing a record that was never logged or locked still succeeds.
Status RecordLocks::ClearRecord(const std::string& dataPath, long recordNo) {
    std::string normal = Normal(dataPath);
    logged_.erase({normal, recordNo});
    auto it = files_.find(LockFilePath(normal));
    if (it != files_.end()) it->second->Release(recordNo);
    return Status::Ok();
}

Status RecordLocks::ClearFile(const std::string& dataPath) {
    std::string normal = Normal(dataPath);
    for (auto it = logged_.begin(); it != logged_.end();) {
        it = it->first == normal ? logged_.erase(it) : std::next(it);
    }
    auto closing = files_.find(LockFilePath(normal));
    if (closing != files_.end()) {
        // These pointers go first, because erasing the files_ entry destroys the LockFile they
        // point to.
        for (auto it = byCallerPath_.begin(); it != byCallerPath_.end();) {
            it = it->second == closing->second.get() ? byCallerPath_.erase(it) : std::next(it);
        }
        // This drops every byte held in that lock file, an index lock included.
        files_.erase(closing);  // closing the lock file releases its locks
    }
    return Status::Ok();
}

// Refused means the time limit passed while another held the lock; failure is written only for
// Failed. Refused leaves the wait clock and notice as they are, so a repeated call continues the
// same wait, while Granted and errors met while locking end it.
RecordLocks::LockOutcome RecordLocks::TryLockIndex(const std::string& indexPath,
                                                   std::string* failure) {
    auto fail = [&](const std::string& message) {
        if (failure) *failure = message;
        return LockOutcome::Failed;
    };
    LockFile& file = LockFileFor(indexPath);
    if (Status ready = file.Ready(); !ready) return fail(ready.message());
    auto deadline = std::chrono::steady_clock::now() + wait_;
    while (!file.Take(kIndexLockByte)) {
        if (errno != EAGAIN && errno != EACCES) {
            WaitEnded();
            return fail("Cannot lock " + file.path + ": " + std::strerror(errno));
        }
        // A stop signal ends the wait: the program is to end, not to wait on.
        if (StopSignal() != 0) {
            WaitEnded();
            return fail("The wait for " + file.path + " was stopped");
        }
        StillWaiting();
        // Checked after the attempt and after StillWaiting, so a wait of zero still tries once and
        // starts the clock.
        if (std::chrono::steady_clock::now() >= deadline) return LockOutcome::Refused;
        std::this_thread::sleep_for(kRetryPause);
    }
    WaitEnded();
    return LockOutcome::Granted;
}

Status RecordLocks::LockIndex(const std::string& indexPath) {
    std::string failure;
    switch (TryLockIndex(indexPath, &failure)) {
        case LockOutcome::Granted:
            return Status::Ok();
        case LockOutcome::Refused:
            return Status::Fail("The index " + indexPath + " is locked by another workstation");
        case LockOutcome::Failed:
            break;
    }
    return Status::Fail(failure);
}

// Looks the lock file up without creating an entry, so unlocking an index that was never locked
// does nothing. The caller's absolute path usually hits directly; other spellings go through
// LockFilePath.
void RecordLocks::UnlockIndex(const std::string& indexPath) {
    if (auto hit = byCallerPath_.find(indexPath); hit != byCallerPath_.end()) {
        hit->second->Release(kIndexLockByte);
        return;
    }
    auto it = files_.find(LockFilePath(indexPath));
    if (it != files_.end()) it->second->Release(kIndexLockByte);
}

}  // namespace kw::platform
