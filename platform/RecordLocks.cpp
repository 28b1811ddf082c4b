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
#include "platform/FileCache.h"
#include "platform/LockFolderCheck.h"
#include "platform/SharedFiles.h"
#include "platform/StopSignals.h"

namespace kw::platform {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(20);
// The index lock is asked for again soon at first: the commands that hold it
// take microseconds (a walk's batch at most a few milliseconds).
constexpr auto kFirstRetryPause = std::chrono::microseconds(50);
constexpr auto kShortRetryPauseMost = std::chrono::microseconds(200);
constexpr auto kShortWaits = std::chrono::milliseconds(100);
constexpr auto kLongRetryPause = std::chrono::microseconds(kRetryPause);

// The data path in one spelling, so that one file has one lock file entry.
std::string Normal(const std::string& path) {
    // Works on the text alone: "/data/x/../a.dat" becomes "/data/a.dat", but symbolic links are
    // not resolved. If the absolute path cannot be formed, the path as given is used.
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

bool ValidRecordNo(long recordNo) { return recordNo >= 0 && recordNo < kRecordLockCount; }

}  // namespace

struct RecordLocks::LockFile {
    std::string path;  // the data file or node file itself
    int fd = -1;
    bool writable = false;
    bool perMachine = true;     // its pages are cached by each machine on its own
    bool seenAtPath = false;    // a lock was granted on it while it stood at its path
    std::map<long, bool> held;  // bytes locked through fd: shared or not

    ~LockFile() {
        if (fd >= 0) ::close(fd);  // closing the description releases its locks
    }
    // Opens the file for its locks when it is not open yet: read-write, else
    // read-only. A file that is not there is not made.
    Status Ready() {
        if (fd >= 0) return Status::Ok();
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        seenAtPath = false;
        writable = fd >= 0;
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return Status::Fail("Cannot open " + path + " to lock it: " + std::strerror(errno));
        perMachine = CachedPerMachine(fd);
        return Status::Ok();
    }
    bool Take(long byte, bool shared) {
        if (auto it = held.find(byte); it != held.end() && (shared || !it->second)) return true;
        if (!SetByteLock(fd, byte, shared ? F_RDLCK : F_WRLCK)) return false;
        held[byte] = shared;
        return true;
    }
    void Release(long byte) {
        if (held.erase(byte) != 0 && fd >= 0) SetByteLock(fd, byte, F_UNLCK);
    }
    // Whether the file open for the locks is still the one at its path (a
    // rebuild renames a new index into place under the old one's lock).
    bool StillAtPath() const {
        struct stat open {
        }, named{};
        return fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
               open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    }
    // Lets go of the file taken away: closing it releases what it held.
    void Forget() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        held.clear();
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
    std::string normal = Normal(dataPath);
    auto& entry = files_[normal];
    if (!entry) {
        entry = std::make_unique<LockFile>();
        entry->path = normal;
    }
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
            const long byte = RecordLockByte(recordNo);
            if (file.held.count(byte) != 0) continue;
            if (!file.Take(byte, false)) {
                if (errno != EAGAIN && errno != EACCES) {
                    std::string message = "Cannot lock " + file.path + ": " + std::strerror(errno);
                    for (auto& [f, byte] : taken) f->Release(byte);
                    WaitEnded();
                    return Status::Fail(message);
                }
                all = false;
                break;
            }
            taken.emplace_back(&file, byte);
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
        std::this_thread::sleep_for(kRetryPause);
    }
}

Status RecordLocks::ClearRecord(const std::string& dataPath, long recordNo) {
    std::string normal = Normal(dataPath);
    logged_.erase({normal, recordNo});
    auto it = files_.find(normal);
    if (it != files_.end()) it->second->Release(RecordLockByte(recordNo));
    return Status::Ok();
}

Status RecordLocks::ClearFile(const std::string& dataPath) {
    std::string normal = Normal(dataPath);
    for (auto it = logged_.begin(); it != logged_.end();) {
        it = it->first == normal ? logged_.erase(it) : std::next(it);
    }
    auto closing = files_.find(normal);
    if (closing != files_.end()) {
        for (auto it = byCallerPath_.begin(); it != byCallerPath_.end();) {
            it = it->second == closing->second.get() ? byCallerPath_.erase(it) : std::next(it);
        }
        files_.erase(closing);  // closing the lock file releases its locks
    }
    return Status::Ok();
}

RecordLocks::LockOutcome RecordLocks::TryLockIndex(const std::string& indexPath,
                                                   std::string* failure, LockKind kind,
                                                   PathCheck check) {
    LockFile& file = LockFileFor(indexPath);
    const auto deadline = std::chrono::steady_clock::now() + wait_;
    // The lock is on the node file itself: one granted on a file that a
    // rebuild has since renamed another over is let go, and taken on the
    // file now at the path, so that no command works in the file taken away.
    while (true) {
        if (Status ready = file.Ready(); !ready) {
            if (failure) *failure = ready.message();
            return LockOutcome::Failed;
        }
        const bool shared = kind == LockKind::Shared || !file.writable;
        // Readers and writers meet at the writers' byte (see ByteLock.h).
        const LockOutcome outcome = shared ? TakeIndexShared(file, deadline, failure)
                                           : TakeIndexExclusive(file, deadline, failure);
        if (outcome != LockOutcome::Granted) return outcome;
        if (check == PathCheck::AtFirstLock && file.seenAtPath) break;
        if (file.StillAtPath()) {
            file.seenAtPath = true;
            break;
        }
        file.Forget();
    }
    WaitEnded();
    return LockOutcome::Granted;
}

RecordLocks::LockOutcome RecordLocks::TakeIndexShared(
    LockFile& file, std::chrono::steady_clock::time_point deadline, std::string* failure) {
    // No writer at the writers' byte: straight to the index lock.
    if (!ByteHeldExclusive(file.fd, kIndexWriterByte)) {
        if (file.Take(kIndexLockByte, true)) return LockOutcome::Granted;
        if (errno != EAGAIN && errno != EACCES) {
            if (failure) *failure = "Cannot lock " + file.path + ": " + std::strerror(errno);
            return LockOutcome::Failed;
        }
    }
    // Behind a writer: through the writers' byte once the writer is done
    // (shared, held until this reader has the index lock), so that the
    // writer's next command waits for this one.
    LockOutcome outcome = TakeWithin(file, kIndexWriterByte, true, deadline, failure);
    if (outcome == LockOutcome::Granted)
        outcome = TakeWithin(file, kIndexLockByte, true, deadline, failure);
    file.Release(kIndexWriterByte);
    return outcome;
}

RecordLocks::LockOutcome RecordLocks::TakeIndexExclusive(
    LockFile& file, std::chrono::steady_clock::time_point deadline, std::string* failure) {
    // The writers' byte, held from now until the command ends: readers that
    // come now wait behind it, those in a command already end it.
    LockOutcome outcome = TakeWithin(file, kIndexWriterByte, false, deadline, failure);
    if (outcome != LockOutcome::Granted) return outcome;
    outcome = TakeWithin(file, kIndexLockByte, false, deadline, failure);
    if (outcome != LockOutcome::Granted) file.Release(kIndexWriterByte);
    return outcome;
}

RecordLocks::LockOutcome RecordLocks::TakeWithin(LockFile& file, long byte, bool shared,
                                                 std::chrono::steady_clock::time_point deadline,
                                                 std::string* failure) {
    auto fail = [&](const std::string& message) {
        if (failure) *failure = message;
        return LockOutcome::Failed;
    };
    // Short pauses first (a command holds the lock for a moment), longer
    // ones while the wait goes on.
    auto pause = kFirstRetryPause;
    const auto started = std::chrono::steady_clock::now();
    while (!file.Take(byte, shared)) {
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
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return LockOutcome::Refused;
        std::this_thread::sleep_for(pause);
        pause = now - started < kShortWaits ? std::min(pause * 2, kShortRetryPauseMost)
                                            : kLongRetryPause;
    }
    return LockOutcome::Granted;
}

Status RecordLocks::LockIndex(const std::string& indexPath, LockKind kind) {
    std::string failure;
    switch (TryLockIndex(indexPath, &failure, kind)) {
        case LockOutcome::Granted:
            return Status::Ok();
        case LockOutcome::Refused:
            return Status::Fail("The index " + indexPath + " is locked by another workstation");
        case LockOutcome::Failed:
            break;
    }
    return Status::Fail(failure);
}

void RecordLocks::UnlockIndex(const std::string& indexPath) {
    LockFile* file = nullptr;
    if (auto hit = byCallerPath_.find(indexPath); hit != byCallerPath_.end()) {
        file = hit->second;
    } else if (auto it = files_.find(Normal(indexPath)); it != files_.end()) {
        file = it->second.get();
    }
    if (!file) return;
    file->Release(kIndexLockByte);
    file->Release(kIndexWriterByte);
}

Status RecordLocks::Refresh(const std::string& dataPath) {
    LockFile& file = LockFileFor(dataPath);
    if (Status ready = file.Ready(); !ready) return ready;
    if (!file.perMachine) return Status::Ok();
    if (!file.Take(kReadersLockByte, true))
        return Status::Fail("Cannot lock " + file.path + ": " + std::strerror(errno));
    file.Release(kReadersLockByte);
    return Status::Ok();
}

}  // namespace kw::platform
