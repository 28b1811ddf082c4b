#pragma once
// A test seam of the block-file layer: the block files that share one
// WriteFaults count their writes (WriteAt, Truncate, Sync) and can be told to
// fail the k-th of them, as a full disk or a broken drive would, or to stop
// the process in it, as a workstation switched off would. The numbered files
// of a FileSet can share one too (their record and sequential writes, and
// their syncs).
// Production code never sets one up.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kw::platform {

class WriteFaults {
  public:
    enum class Action { Write, Fail, Stop };

    // The k-th write from now (1 = the next) fails / kills the process
    // (SIGKILL). With halfWritten, a WriteAt writes the first half of its
    // bytes before it fails or stops.
    void FailAt(int k, bool halfWritten = false) { Arm(Action::Fail, k, halfWritten, false); }
    void StopAt(int k, bool halfWritten = false) { Arm(Action::Stop, k, halfWritten, false); }
    // The k-th write and every one after it fail (a drive that has stopped writing).
    void FailFrom(int k) { Arm(Action::Fail, k, false, true); }
    // Counting only, nothing armed.
    void Reset() { Arm(Action::Write, 0, false, false); }

    // What reached a file: a write of bytes at offset, a cut to offset
    // bytes, a sync. Tests watch them to build the files as a disk would
    // hold them after a power cut (what was synced, and any part of the rest).
    struct FileEvent {
        enum class Kind { Write, Truncate, Sync };
        Kind kind = Kind::Write;
        std::string path;
        std::uint64_t offset = 0;
        std::string bytes;
    };
    void Watch(std::function<void(const FileEvent&)> watcher) { watcher_ = std::move(watcher); }
    void Saw(FileEvent::Kind kind, const std::string& path, std::uint64_t offset,
             std::string_view bytes) const {
        if (watcher_) watcher_(FileEvent{kind, path, offset, std::string(bytes)});
    }

    // Writes counted since the last arming.
    int Writes() const { return writes_; }
    bool HalfWritten() const { return halfWritten_; }

    // Called by a block file before each write: what to do with it.
    Action Next() {
        ++writes_;
        bool hit = at_ > 0 && (writes_ == at_ || (onwards_ && writes_ > at_));
        return hit ? action_ : Action::Write;
    }

    // Counts the write of bytes to the file called name and carries out what
    // is armed for it: nullopt to go on with the write, else its failure
    // (ENOSPC), after writeHalf has written the first half when armed so.
    // A Stop ends the process instead.
    std::optional<Status> Apply(std::string_view bytes, const std::string& name,
                                const std::function<Status(std::string_view)>& writeHalf);

  private:
    void Arm(Action action, int k, bool halfWritten, bool onwards) {
        action_ = action;
        at_ = k;
        halfWritten_ = halfWritten;
        onwards_ = onwards;
        writes_ = 0;
    }

    Action action_ = Action::Write;
    int at_ = 0;
    int writes_ = 0;
    bool halfWritten_ = false;
    bool onwards_ = false;
    std::function<void(const FileEvent&)> watcher_;
};

}  // namespace kw::platform
