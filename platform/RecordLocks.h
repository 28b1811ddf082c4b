#pragma once
// Logical-record locks of one workstation: open-file-description byte-range
// locks (F_OFD_SETLK) on a lock file per data file in the folder ".kwlock"
// of the data file's directory, one byte per record number, and a byte of
// its own for the index kit's per-command lock. They hold between processes
// and across machines sharing the drive.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/Result.h"

namespace kw::platform {

constexpr long kIndexLockByte = 65536;  // beyond every 16-bit record number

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
    // The index kit's per-command lock on an index file, with the same bounded wait.
    Status LockIndex(const std::string& indexPath);
    // The same, telling a refusal after the bounded wait (another workstation
    // holds the lock) from a request that failed in itself.
    enum class LockOutcome { Granted, Refused, Failed };
    LockOutcome TryLockIndex(const std::string& indexPath, std::string* failure = nullptr);
    void UnlockIndex(const std::string& indexPath);

    // The notice told of long waits (none: nobody is told).
    void SetWaitNotice(LockWaitNotice* notice) { notice_ = notice; }

    // The lock file standing for a data file.
    static std::string LockFilePath(const std::string& dataPath);

private:
    struct LockFile;
    LockFile& LockFileFor(const std::string& dataPath);
    // Keeps the time a wait began across requests; tells the notice when it is long.
    void StillWaiting();
    void WaitEnded();

    std::chrono::milliseconds wait_;
    std::chrono::milliseconds noticeAfter_;
    LockWaitNotice* notice_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> waitingSince_;
    bool noticeShown_ = false;
    std::map<std::string, std::unique_ptr<LockFile>> files_;  // by lock file path
    std::map<std::string, LockFile*> byCallerPath_;  // the same, by the path as passed in
    std::set<std::pair<std::string, long>> logged_;            // (data path, record)
};

}  // namespace kw::platform
