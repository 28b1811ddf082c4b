#pragma once
// The B-tree index kit: one per program. It keeps the indexes open under file
// numbers 1-20, the mode, a cache of nodes and the key buffer, and answers
// command strings (see IndexKitCommand.h for their fields and
// IndexKitResult.h for the result codes), among them
//   D\rec\flag\f\key1\key2...
// which deletes record rec's key of every key number ("Y" as flag puts rec
// on the free-record stack, "N" does not); when one of the keys is missing
// (6) none is deleted.
//
// Every command is all or nothing. Its changes are kept in memory until it
// ends; then the images it will overwrite go into the index's journal, the
// index is changed in place, and the journal is marked done. A command that
// fails changes nothing in the files (a write that fails puts back what was
// written), and a command cut short (a killed process) is put back by whoever
// next takes the index lock, before anything else (see IndexKitJournal.h).
//
// Mode 0 (the mode at start) works alone: nodes stay cached between
// commands. In every other mode ("Y\2" is what the programs send) each
// command on an open index takes the index's lock (shared for a command that
// only reads: F, A, G, S), reads the header again, and writes back what it
// changed before it lets the lock go, so that the commands that change an
// index run one at a time, beside none that reads, on fresh data. The
// header's commit count changes with every change: while the header is as
// this workstation last saw it, the nodes it cached are still the files'
// and are used again; otherwise they are dropped (see IndexKitTree.h).
// Where this machine's page cache is the files' only one (a local disk), a
// command that only reads takes no lock while it can tell that nothing was
// written during it (IndexTree::BeginUnlocked): it sees every change made
// before it began, and no writer waits for it. On a network drive the lock
// is what makes the files fresh, and every command takes it.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "indexkit/IndexKitCommand.h"
#include "indexkit/IndexKitOptions.h"
#include "indexkit/IndexKitTree.h"
#include "platform/DosFileSystem.h"
#include "platform/RecordLocks.h"

namespace kw::indexkit {

class IndexKit {
  public:
    static constexpr int kMaxFiles = 20;

    IndexKit(platform::DosFileSystem& fs, platform::RecordLocks& locks,
             IndexKitOptions options = {});
    IndexKit(const IndexKit&) = delete;
    IndexKit& operator=(const IndexKit&) = delete;

    // The command entry: result 0 or an error code; recordNo the record
    // number (unsigned 16-bit: an entry holding a greater one is damage, 17);
    // keyOffset the offset of the found key in KeyBuffer(). The command text
    // is left as it is.
    void Command(std::string& command, int& result, int& recordNo, int& keyOffset);
    // The buffer entry: the image of the node that holds the found entry.
    const std::array<std::uint8_t, kNodeSize>& KeyBuffer() const { return keyBuffer_; }

    int Mode() const { return mode_; }

    // The path of a file the last command refused because a symbolic link
    // stood in its place (the index's journal or lock file, a new index's
    // files); empty when it met none.
    const std::string& RefusedLink() const { return refusedLink_; }

    // How many times a command found its index replaced (a rebuild put new
    // files in its place) and opened the new files before it went on: the
    // caller then opens anew the data files that were replaced with it.
    long Reopens() const { return reopens_; }
    // How many commands that only read ran under the index lock on a shared
    // index: where the header file can be read without the lock, those that
    // met changes under way again and again (or damage); elsewhere, all.
    long ReadsUnderLock() const { return readsUnderLock_; }

    // The key length of the index open under a file number (0 when none is):
    // a walk reads the whole key of the entry it stands on with it.
    int KeyLength(int fileNo) const;
    // The highest record number the index open under a file number has
    // handed out, as its header said at the last command (0 when none is open).
    std::uint32_t HighestRecord(int fileNo) const;

    // The highest record number "I" may hand out (65535 unless set lower). A
    // number above it is refused before anything changes: the command gives
    // kRecordLimit with the refused number and the files stay as they were.
    void SetRecordLimit(std::uint32_t limit) { recordLimit_ = limit; }

  private:
    int Run(const IndexCommand& c, std::uint32_t& record, int& keyOffset);
    int OpenIndex(const IndexCommand& c);
    int CreateIndex(const IndexCommand& c);
    void CloseIndex(int fileNo);
    int OnOpenIndex(const IndexCommand& c, std::uint32_t& record, int& keyOffset);
    bool Shared() const { return mode_ != 0; }
    int LockIndex(const std::string& nodePath, platform::RecordLocks::LockKind kind);
    // Runs step (Open or Create) under the index lock in mode 2.
    template <typename Step>
    int Locked(const std::string& nodePath, const Step& step);
    std::string LinkInTheWay(const IndexCommand& c) const;

    // A walk in key order on a shared index: the step that takes the lock (or
    // reads without it) also takes the steps after it, up to kBatchSteps in
    // all or kBatchTime, so that a writer waits at most for one batch. The walk's next "A"
    // commands are answered from the batch while they follow it and the
    // header shows that nobody has changed the index since (a header read
    // without the lock, where this machine's page cache is the file's only
    // one); a change by this workstation to that index drops it.
    static constexpr std::size_t kBatchSteps = 64;
    static constexpr std::chrono::microseconds kBatchTime{2000};
    struct BatchStep {
        std::vector<std::uint8_t> fromKey;  // the entry the step starts from
        std::uint32_t fromRecord = 0;
        int result = 0;
        std::uint32_t record = 0;
        int keyOffset = 0;
        NodeBytes node{};
    };
    struct WalkBatch {
        int fileNo = 0;
        int keyNo = 0;
        std::chrono::steady_clock::time_point start;
        std::array<std::uint8_t, kHeaderSize> header{};  // the header the steps were taken under
        std::vector<BatchStep> steps;
        std::size_t next = 0;
    };
    // unlocked: the steps are taken without the index lock (see ReadUnlocked).
    static constexpr std::size_t kStepsChecked = 8;
    void FillBatch(const IndexCommand& c, IndexTree& tree, const FoundEntry& first, bool unlocked);
    bool NextOfBatch(const IndexCommand& c, IndexTree& tree, int& result, std::uint32_t& record,
                     int& keyOffset);
    static int Delivered(int r, std::uint32_t& record, int& keyOffset);
    // A command that only reads, run without the index lock where its header
    // file can be read without it (see IndexTree::BeginUnlocked). A read
    // that met a change being written is tried again, at once for the first
    // kUnlockedQuickTries tries, then after pauses from kUnlockedFirstPause
    // to kUnlockedLongestPause, for kUnlockedWaitMost in all. False: it is to
    // run under the lock.
    static constexpr int kUnlockedQuickTries = 8;
    static constexpr std::chrono::microseconds kUnlockedFirstPause{50};
    static constexpr std::chrono::microseconds kUnlockedLongestPause{1000};
    static constexpr std::chrono::milliseconds kUnlockedWaitMost{20};
    bool ReadUnlocked(const IndexCommand& c, IndexTree& tree, int& result, std::uint32_t& record,
                      int& keyOffset);
    // Opens the files now at the paths of an open index whose files a swap
    // took away, under the lock taken on the node file now there.
    int Reopen(int fileNo);
    // A command that only reads (F, A, G, S) on the tree as begun.
    static int Read(const IndexCommand& c, IndexTree& tree, FoundEntry& found);
    // The found entry's node into the key buffer, its record and key offset out.
    void Deliver(const FoundEntry& found, std::uint32_t& record, int& keyOffset);

    platform::DosFileSystem& fs_;
    platform::RecordLocks& locks_;
    IndexKitOptions options_;
    int mode_ = 0;
    std::string refusedLink_;
    long reopens_ = 0;
    long readsUnderLock_ = 0;
    std::uint32_t recordLimit_ = 0xFFFF;
    std::array<std::optional<IndexTree>, kMaxFiles + 1> open_;
    std::array<std::uint8_t, kNodeSize> keyBuffer_{};
    IndexCommand command_;  // the command being run (its lists keep their room)
    std::array<WalkBatch, kMaxFiles + 1> batches_;  // by file number
};

}  // namespace kw::indexkit
