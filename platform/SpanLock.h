#pragma once
// A lock held across a span of work longer than one command (a whole
// billing-center build): an open-file-description lock on one byte of the
// lock file that stands for a data file (RecordLocks::LockFilePath), shared
// or exclusive. It holds between processes and across machines sharing the
// drive, and goes with the process: a killed holder leaves nothing behind.
#include <chrono>
#include <functional>
#include <string>

#include "platform/Result.h"

namespace kw::platform {

// The byte of a lock file that stands for a whole set of files (the
// billing-center files): beyond the record bytes and the index kit's byte.
constexpr long kFileSetLockByte = 65537;

class SpanLock {
  public:
    enum class Kind { Shared, Exclusive };
    enum class Outcome {
        Granted,
        Busy,    // another holder's lock stands in the way
        Failed,  // the lock file cannot be made or locked (the message tells why)
    };

    // The lock on byte `byte` of the lock file of dataPath (a Linux path).
    SpanLock(const std::string& dataPath, long byte);
    ~SpanLock();  // releases
    SpanLock(const SpanLock&) = delete;
    SpanLock& operator=(const SpanLock&) = delete;

    // One attempt. Taking the other kind while held converts the lock.
    Outcome TryTake(Kind kind);
    // Attempts until granted, the first busy answer calling waiting() (to
    // say so on the screen); gives up with Busy when patience runs out.
    Outcome Take(Kind kind, std::chrono::milliseconds patience,
                 const std::function<void()>& waiting = {});
    void Release();
    bool Held() const { return held_; }
    // Why the last attempt failed.
    const std::string& Failure() const { return failure_; }

    // A patience that never runs out: the holder's span ends (or its process does).
    static constexpr std::chrono::milliseconds kNoLimit = std::chrono::milliseconds::max();

  private:
    std::string path_;
    long byte_;
    int fd_ = -1;
    bool held_ = false;
    std::string failure_;
};

}  // namespace kw::platform
