#pragma once
// One open index: its node file and header file, the header as last read, a
// cache of nodes and the index's journal. Every operation works on the cached
// images; Finish writes the changed nodes and the header back when the
// command succeeded, and forgets every change when it failed. The write is
// all or nothing: the journal keeps the images it overwrites until it is
// done, and a write that fails puts them back (see IndexKitJournal.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indexkit/IndexKitCache.h"
#include "indexkit/IndexKitFormat.h"
#include "indexkit/IndexKitJournal.h"
#include "indexkit/IndexKitOptions.h"
#include "platform/BlockFile.h"

namespace kw::indexkit {

// The entry a search found: the image of its node and its place there.
struct FoundEntry {
    const NodeBytes* node = nullptr;
    int index = 0;
    std::uint32_t record = 0;
    int keyOffset = 0;  // offset of the entry's key bytes in the node image
};

class IndexTree {
  public:
    IndexTree() = default;
    IndexTree(IndexTree&&) noexcept = default;
    IndexTree& operator=(IndexTree&&) noexcept = default;

    // Opens both files (read-write, else read-only) and reads the header, after
    // putting back the change of a command that was cut short.
    static int Open(const std::string& nodePath, const std::string& mapPath,
                    const IndexKitOptions& options, IndexTree& out);
    // Creates both files anew: the header and one root holding the closing
    // entry. Cut short, it leaves the files it replaced (or none).
    static int Create(const std::string& nodePath, const std::string& mapPath, int keyLength,
                      int keyNumbers, char keyType, const IndexKitOptions& options, IndexTree& out);

    const std::string& NodePath() const { return nodePath_; }
    const std::string& MapPath() const { return mapPath_; }
    // Whether other files now stand at the index's paths (a rebuild put new
    // ones in place): the ones open here are no longer the index. Looks at
    // the paths: asked only where the header is marked (see Begin).
    bool Replaced() const { return !nodeFile_.IsFileAt(nodePath_) || !mapFile_.IsFileAt(mapPath_); }
    const IndexHeader& Header() const { return header_; }

    // Starts a command. shared: another workstation may have changed the
    // files, or cut a command short, so the header is read again; when it
    // changed since this workstation last saw it, the cached nodes are
    // dropped and an unfinished journal is put back. While it is unchanged
    // the nodes cached by earlier commands are used again (at most
    // kSharedCacheNodes of them). readOnly: the command holds the index lock
    // shared, so it may not put a journal back: it gets kNeedsExclusiveLock
    // instead, and is begun again under the exclusive lock.
    // shared: a header marked by a swap (kReplacedMarkAt) whose files are
    // no longer at the index's paths gives kReplaced; the files now there
    // are to be opened instead.
    int Begin(bool shared, bool readOnly = false);
    static constexpr int kNeedsExclusiveLock = -1;
    static constexpr int kReplaced = -2;
    // Whether the header file can be read without the index lock and show
    // every change at once: where this machine's page cache is the file's
    // only one (never where each machine caches it on its own).
    bool MayCheckHeaderUnlocked() const { return mapFile_.IsOpen() && !lockHeader_; }
    // The header as this workstation last read or wrote it.
    const std::array<std::uint8_t, kHeaderSize>& HeaderBytes() const { return headerBytes_; }
    // Read without the index lock: the header file still holds the header
    // seen, so nobody has changed the index since it was seen (every change
    // writes the header first).
    bool HeaderStill(const std::array<std::uint8_t, kHeaderSize>& seen) const;
    // The nodes a shared index keeps between commands: the inner nodes every
    // search passes through and the leaves lately read, 1 MiB at most (the
    // whole of an index of some 30,000 keys of 10 characters).
    static constexpr std::size_t kSharedCacheNodes = 1024;
    // A command that only reads, run without the index lock where the header
    // file can be read without it (MayCheckHeaderUnlocked). It reads the
    // header; while the header is as this workstation last saw it, the nodes
    // kept are what the files hold (every change writes the header first).
    // Before it reads anything from the files it takes the journal's mark
    // (Journal::LatestMark), which must show no change under way; at the end
    // it reads the header and the mark again. Every change, undo and put-back
    // changes the mark before it writes the index and marks its record
    // done after: the same header and mark at both ends mean that nothing
    // was written in between, and what the read found is what the index
    // held. A writer never waits for such a reader.
    //   Begun: the read may go on (nodes are read from the files as needed).
    //   Busy: a change is being written, or was cut short: try again later,
    //         or under the lock (which puts back one cut short).
    //   Locked: run it under the lock (the header is marked by a swap, a
    //         put-back is pending, or the header cannot be read).
    enum class UnlockedStart { Begun, Busy, Locked };
    UnlockedStart BeginUnlocked();
    // Whether what the read begun unlocked has found so far stands (the
    // header and the journal's mark as they were, when it read anything from
    // the files). When it does not, every node kept is dropped.
    bool UnlockedReadStands();
    void EndUnlocked() { unlocked_ = false; }
    // A read without the lock met a change being written (or one cut short).
    static constexpr int kChangeUnderWay = -3;
    // Ends a command with its result: on 0 the changes are written (a failed
    // write gives 25 and leaves the files as they were), otherwise they are
    // forgotten. Returns the final result.
    int Finish(int result);
    // Synced changes leave their node-file and header-file writes to the
    // journal of this index's name: before the index is closed (and may be
    // renamed), they go to the disk.
    void SyncUnsyncedFiles();

    int First(int keyNo, FoundEntry& found);
    int After(int keyNo, std::string_view key, std::uint32_t record, FoundEntry& found);
    int Prefix(int keyNo, std::string_view text, FoundEntry& found);
    int Equal(int keyNo, std::string_view text, FoundEntry& found);
    // Enters one key per key number under a new record number. A number
    // above recordLimit is refused (kRecordLimit, record the refused number)
    // before anything is changed.
    int Insert(const std::vector<std::string_view>& keys, std::uint32_t recordLimit,
               std::uint32_t& record);
    // Removes the keys of a record, one per key number; pushFree puts the
    // record number on the free-record stack.
    int Delete(std::uint32_t record, const std::vector<std::string_view>& keys, bool pushFree);

  private:
    // A tree not yet bound to its files: names, options and journal set.
    static IndexTree ForFiles(const std::string& nodePath, const std::string& mapPath,
                              const IndexKitOptions& options);
    // Binds the opened node and header files, with the options' write faults.
    void UseFiles(platform::BlockFile node, platform::BlockFile map);

    using Slot = NodeCache::Slot;
    struct Step {
        std::uint16_t node;
        int index;  // the child taken, or the entry's place in the last node
    };
    using Key = std::array<std::uint8_t, kMaxKeyLength + 5>;

    int ReadHeader();
    // Whether b is the header as this workstation last saw it whole.
    bool HeaderAsKnown(const std::array<std::uint8_t, kHeaderSize>& b) const {
        return headerKnown_ && b == headerBytes_;
    }
    // The journal's mark for a read without the lock: kChangeUnderWay when
    // it shows a change under way, kReadError when it cannot be had or
    // cannot tell changes apart.
    int MarkJournal();
    // Keeps the nodes kept between commands within kSharedCacheNodes.
    void KeepCacheWithinBound();
    int UseHeader(const std::array<std::uint8_t, kHeaderSize>& bytes);
    int FinishChange(int result);
    int Recover();
    int ReadNode(std::uint16_t n, Slot*& slot);
    Slot& MarkDirty(Slot& slot);
    struct NodeBefore {
        std::uint16_t node = 0;
        std::size_t length = 0;  // bytes the file held (short at its end)
        NodeBytes bytes{};
    };
    NodeBefore& KeepBefore(std::uint16_t n);
    bool HasChanges() const;
    // nodesFirst: the change waits for the node file before its journal.
    int BuildJournal(bool nodesFirst);
    int Commit();
    int JournalChange();
    int ApplyChange(const IndexFiles& files, bool newFiles);
    void Forget();
    // Puts the old images back; false when they could not all be written.
    bool Undo(const IndexFiles& files);
    template <typename Next>
    int StackBlock(const Next& next, bool nodesFirst);
    // Stack entries a journal carries at most before the header file is
    // synced instead (a long run of deletes that free their records).
    static constexpr std::uint32_t kStackCarried = 1024;
    int AllocateNode(std::uint16_t& n, Slot*& slot);
    void FreeNode(std::uint16_t n, Slot& slot);

    int CheckKeyNo(int keyNo) const;
    int KeyBytes(std::string_view text, std::uint8_t* out) const;
    Key Target(int keyNo, const std::uint8_t* key, std::uint32_t record) const;
    // The first entry at or after target (strictly after when strict).
    int Seek(const std::uint8_t* target, bool strict, FoundEntry& found, bool& any);
    // seen: the entry the search ended on, if any.
    int EndResult(int keyNo, int noneCode, const std::uint8_t* seen = nullptr);
    // The first entry at or after text; when it does not begin with text
    // (whole: is not the whole key text), the next entry with kNotFoundNext.
    int Matching(int keyNo, std::string_view text, bool whole, FoundEntry& found);
    int Fill(const FoundEntry& found, FoundEntry& out) const;

    int InsertEntry(const std::uint8_t* entry);
    int InsertInto(std::vector<Step>& path, int level, const std::uint8_t* body,
                   std::uint16_t child);
    int DeleteEntry(const std::uint8_t* entry);
    int Rebalance(std::vector<Step>& path, int level);

    IndexGeometry geometry_;
    IndexHeader header_;
    IndexHeader saved_;                                    // the header at the start of the command
    std::array<std::uint8_t, kHeaderSize> headerBytes_{};  // the header as the file holds it
    std::optional<std::uint32_t> pendingPush_;
    std::uint64_t mapSizeAtPush_ = 0;  // the header file's length when the push was planned
    bool headerDirty_ = false;
    std::string nodePath_, mapPath_;
    platform::BlockFile nodeFile_, mapFile_;
    NodeCache cache_;
    IndexKitOptions options_;
    Journal journal_;
    JournalImage image_;  // the journal of the running command (its room kept)
    // The old images of the nodes the running command changed (the first
    // beforeCount_ entries; the room is kept between commands).
    std::vector<NodeBefore> befores_;
    std::size_t beforeCount_ = 0;
    // A write failed and could not be undone at once: the journal is put back
    // before the next command.
    bool recoveryPending_ = false;
    // The header file is locked with the node file in every command (each
    // machine caches it on its own, or the options ask for it), and is now.
    bool lockHeader_ = false;
    bool headerLocked_ = false;
    // A read runs without the index lock (see BeginUnlocked): the header it
    // began with and, once it reads from the files, the journal's mark.
    bool unlocked_ = false;
    std::array<std::uint8_t, kHeaderSize> unlockedHeader_{};
    std::optional<Journal::Mark> unlockedMark_;
    // False after a read without the lock met a change: headerBytes_ is then
    // no header this workstation has seen whole, and the next command reads
    // it, and the nodes, anew.
    bool headerKnown_ = true;
    // The header file's length, known while the header is as last seen (the
    // free-record stack lies in it, and only a change, which writes the
    // header, makes it longer or shorter).
    std::optional<std::uint64_t> mapSize_;
    bool headerUnsynced_ = false;  // a synced change wrote the header file
    bool nodesUnsynced_ = false;   // a change made with its journal wrote the node file
};

}  // namespace kw::indexkit
