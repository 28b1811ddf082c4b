#pragma once
// Logical-record locks of one workstation: open-file-description byte-range
// locks (F_OFD_SETLK) on the data file itself, one byte per record number in
// its lock region (see ByteLock.h), and the index kit's per-command lock on
// the index's node file. They hold between processes and across machines
// sharing the drive, and on a network drive they are what makes the file's
// cached pages fresh: the lock drops them, the release writes back what was
// written under it. Each file is opened once for its locks (read-write, else
// read-only) and stays open until ClearFile or the end.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/ByteLock.h"
#include "platform/Result.h"

namespace kw::platform {

// Told when this workstation has waited some seconds for a lock that another
// workstation holds, and again when the wait is over (granted or given up).
class LockWaitNotice {
  public:
    virtual ~LockWaitNotice() = default;
    virtual void Waiting() = 0;
    virtual void WaitOver() = 0;
};

class RecordLocks {
  public:
    // wait: how long one request retries; notice: after how long a wait the
    // notice is told (the index kit asks again and again until it is granted).
    explicit RecordLocks(std::chrono::milliseconds wait = std::chrono::milliseconds(2000),
                         std::chrono::milliseconds notice = std::chrono::milliseconds(3000));
    ~RecordLocks();  // releases every lock still held
    RecordLocks(const RecordLocks&) = delete;
    RecordLocks& operator=(const RecordLocks&) = delete;

    // The log set: records are entered, then locked all at once.
    Status LogRecord(const std::string& dataPath, long recordNo);
    // Locks every logged record not yet held, retrying for the bounded wait;
    // on failure nothing further is held.
    Status LockRecordSet();
    // Releases one record and removes it from the log set.
    Status ClearRecord(const std::string& dataPath, long recordNo);
    // Releases every lock this workstation holds on the file and drops its names.
    Status ClearFile(const std::string& dataPath);
    // The index kit's per-command lock on an index's node file (which must be
    // there: a create makes it first), with the same bounded wait. It lies on
    // the node file now at the path: one granted on a file that another was
    // since renamed over is let go and taken on the file there.
    // Shared for a command that only reads; a node file this workstation may
    // only read is always locked shared.
    enum class LockKind { Shared, Exclusive };
    Status LockIndex(const std::string& indexPath, LockKind kind = LockKind::Exclusive);
    // The same, telling a refusal after the bounded wait (another workstation
    // holds the lock) from a request that failed in itself.
    // AtFirstLock: the path is looked at only for the first lock granted on
    // the file opened for the locks, for a caller that learns of a swap
    // otherwise (the index kit reads the mark a swap leaves in the old
    // header, then clears the file to open it anew at the path).
    enum class LockOutcome { Granted, Refused, Failed };
    enum class PathCheck { AtEveryLock, AtFirstLock };
    LockOutcome TryLockIndex(const std::string& indexPath, std::string* failure = nullptr,
                             LockKind kind = LockKind::Exclusive,
                             PathCheck check = PathCheck::AtEveryLock);
    void UnlockIndex(const std::string& indexPath);

    // Makes what this machine reads of a data file from now on at least as
    // new as what any workstation had written when the call began: a shared
    // lock on the file's readers' byte, released at once (on a network drive
    // the lock drops the cached pages). Nothing to do where the machine's
    // page cache is the file's only one. No writer takes the byte, so the
    // lock never waits; false when the file cannot be opened or locked.
    Status Refresh(const std::string& dataPath);

    // The notice told of long waits (none: nobody is told).
    void SetWaitNotice(LockWaitNotice* notice) { notice_ = notice; }

    // The name standing for a data file or index in the lock folder
    // (".kwlock" beside it): the index's journal and the billing-center build
    // lock lie there. Earlier versions kept their record locks in a file of
    // this name.
    static std::string LockFilePath(const std::string& dataPath);

  private:
    struct LockFile;
    LockFile& LockFileFor(const std::string& dataPath);
    Status TakeWithin(LockFile& file, long byte, bool shared);
    // The index lock shared (a reader) or exclusive (a writer), through the
    // writers' and the queue bytes (see ByteLock.h).
    LockOutcome TakeIndexShared(LockFile& file, std::chrono::steady_clock::time_point deadline,
                                std::string* failure);
    LockOutcome TakeIndexExclusive(LockFile& file, std::chrono::steady_clock::time_point deadline,
                                   std::string* failure);
    // One byte of the index lock, asked for again until the deadline.
    LockOutcome TakeWithin(LockFile& file, long byte, bool shared,
                           std::chrono::steady_clock::time_point deadline, std::string* failure);
    // Keeps the time a wait began across requests; tells the notice when it is long.
    void StillWaiting();
    void WaitEnded();

    std::chrono::milliseconds wait_;
    std::chrono::milliseconds noticeAfter_;
    LockWaitNotice* notice_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> waitingSince_;
    bool noticeShown_ = false;
    std::map<std::string, std::unique_ptr<LockFile>> files_;  // by lock file path
    std::map<std::string, LockFile*> byCallerPath_;           // the same, by the path as passed in
    std::set<std::pair<std::string, long>> logged_;           // (data path, record)
};

}  // namespace kw::platform
