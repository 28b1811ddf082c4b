#include "indexkit/IndexKitTree.h"

#include <algorithm>
#include <cstring>

#include "indexkit/IndexKitRecovery.h"
#include "indexkit/IndexKitResult.h"
#include "platform/ByteLock.h"

namespace kw::indexkit {
namespace R = IdxResult;
using platform::BlockFile;

namespace {

// Nodes kept between commands when no other workstation shares the index.
constexpr std::size_t kCacheLimit = 16384;

// The first entry at or after target (strictly after when strict).
int LowerBound(const NodeView& v, const std::uint8_t* target, int sortLength, bool strict) {
    int low = 0, high = v.Count();
    while (low < high) {
        int mid = (low + high) / 2;
        int c = std::memcmp(v.Entry(mid), target, static_cast<std::size_t>(sortLength));
        if (c < 0 || (strict && c == 0)) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

// Opens a file read-write, else read-only (an index on a drive this
// workstation may only read can still be searched).
std::optional<BlockFile> OpenExisting(const std::string& path) {
    auto rw = BlockFile::Open(path, BlockFile::Mode::ReadWrite);
    if (rw) return std::move(*rw);
    auto ro = BlockFile::Open(path, BlockFile::Mode::ReadOnly);
    if (ro) return std::move(*ro);
    return std::nullopt;
}

bool IsEmptyFile(const std::string& path) {
    auto file = BlockFile::Open(path, BlockFile::Mode::ReadOnly);
    if (!file) return false;
    auto size = file->Size();
    return size && *size == 0;
}

}  // namespace

IndexTree IndexTree::ForFiles(const std::string& nodePath, const std::string& mapPath,
                              const IndexKitOptions& options) {
    IndexTree t;
    t.nodePath_ = nodePath;
    t.mapPath_ = mapPath;
    t.options_ = options;
    t.journal_ = Journal(Journal::PathFor(nodePath));
    t.journal_.SetFaults(options.faults);
    t.journal_.LockEveryAccess(options.lockEveryFile);
    return t;
}

void IndexTree::UseFiles(BlockFile node, BlockFile map) {
    nodeFile_ = std::move(node);
    mapFile_ = std::move(map);
    nodeFile_.SetFaults(options_.faults);
    mapFile_.SetFaults(options_.faults);
    lockHeader_ = mapFile_.IsOpen() && (options_.lockEveryFile || mapFile_.CachedPerMachine());
}

int IndexTree::Open(const std::string& nodePath, const std::string& mapPath,
                    const IndexKitOptions& options, IndexTree& out) {
    IndexTree t = ForFiles(nodePath, mapPath, options);
    // A journal that is a link is none of this index's: the index is not used.
    if (platform::IsSymbolicLink(Journal::PathFor(nodePath))) return R::kFileMissing;
    // A workstation that may only read the lock folder still reads the index.
    (void)t.journal_.Ready();
    // The files the interrupted command left are put back before they are opened.
    if (int r = t.Recover()) return r;
    // An empty node file without its header file is what the index lock of a
    // create leaves when the create was cut short before it wrote anything.
    if (!BlockFile::Exists(mapPath) && IsEmptyFile(nodePath)) {
        (void)BlockFile::Remove(nodePath);
        return R::kFileMissing;
    }
    auto node = OpenExisting(nodePath);
    auto map = OpenExisting(mapPath);
    if (!node || !map) return R::kFileMissing;
    t.UseFiles(std::move(*node), std::move(*map));
    if (int r = t.ReadHeader()) return r;
    out = std::move(t);
    return R::kOk;
}

namespace {

// The whole of a file, nullopt when it does not exist; false when it cannot be read.
bool ReadWhole(const std::string& path, std::optional<JournalBytes>& out) {
    out.reset();
    if (!BlockFile::Exists(path)) return true;
    auto file = BlockFile::Open(path, BlockFile::Mode::ReadOnly);
    if (!file) return false;
    auto size = file->Size();
    if (!size) return false;
    JournalBytes bytes(static_cast<std::size_t>(*size));
    auto got = file->ReadAt(0, bytes.data(), bytes.size());
    if (!got) return false;
    bytes.resize(*got);
    out = std::move(bytes);
    return true;
}

JournalBytes BytesOf(const std::uint8_t* data, std::size_t size) {
    return JournalBytes(data, data + size);
}

}  // namespace

int IndexTree::Create(const std::string& nodePath, const std::string& mapPath, int keyLength,
                      int keyNumbers, char keyType, const IndexKitOptions& options,
                      IndexTree& out) {
    IndexTree t = ForFiles(nodePath, mapPath, options);
    // A new index is the kit's own: nothing is read or written through a
    // link in the place of one of its files.
    for (const std::string& path : {nodePath, mapPath, Journal::PathFor(nodePath)})
        if (platform::IsSymbolicLink(path)) return R::kWriteError;
    // A command on the old index that was cut short is put back first. A
    // journal that no longer matches is no hindrance: the create replaces
    // whatever the files hold.
    if (int r = t.Recover(); r != R::kOk && r != R::kDamaged) return r;
    // Synced, the old files go to the disk first: the create's journal, far
    // longer than a change's, may run over the previous command's record.
    if (options.sync && BlockFile::Exists(mapPath) &&
        !ForgetJournal(nodePath, mapPath, true, options.faults))
        return R::kWriteError;
    t.header_ = IndexHeader::ForNew(keyLength, keyNumbers, keyType);
    t.geometry_ = t.header_.Geometry();
    NodeBytes root = NewRootNode(t.geometry_, keyNumbers);
    t.headerBytes_ = t.header_.Serialize();
    // The journal keeps both old files whole: the create overwrites their
    // starts and cuts them to the new index's length.
    std::optional<JournalBytes> oldNodes, oldMap;
    if (!ReadWhole(nodePath, oldNodes) || !ReadWhole(mapPath, oldMap)) return R::kWriteError;
    // An empty node file is no index: the index lock made it for this create,
    // and it goes again when the create fails before it wrote anything.
    const bool madeByLock = oldNodes && oldNodes->empty();
    if (madeByLock) oldNodes.reset();
    JournalImage& image = t.image_;
    image.existed = {oldNodes.has_value(), oldMap.has_value()};
    // The header first, as in every change (see Begin).
    image.blocks.assign(2, JournalBlock{});
    image.blocks[0] = {kHeaderFile, 0, oldMap.value_or(JournalBytes{}),
                       BytesOf(t.headerBytes_.data(), t.headerBytes_.size())};
    image.blocks[1] = {kNodeFile, 0, oldNodes.value_or(JournalBytes{}),
                       BytesOf(root.data(), root.size())};
    if (int r = t.JournalChange()) {
        if (madeByLock) (void)BlockFile::Remove(nodePath);
        return r;
    }
    auto node = BlockFile::Open(nodePath, BlockFile::Mode::OpenOrCreate, platform::Links::Refuse);
    auto map = BlockFile::Open(mapPath, BlockFile::Mode::OpenOrCreate, platform::Links::Refuse);
    // A file that cannot be opened stays closed: the change then fails on it.
    t.UseFiles(node ? std::move(*node) : BlockFile{}, map ? std::move(*map) : BlockFile{});
    IndexFiles files{&t.nodeFile_, &t.mapFile_};
    if (int r = t.ApplyChange(files, !(image.existed[kNodeFile] && image.existed[kHeaderFile]))) {
        // Put back: the files it made go again (else the next command does it).
        if (!t.recoveryPending_) (void)RemoveMadeFiles(image, files, nodePath, mapPath);
        return r;
    }
    // Where each machine caches the header file, it goes to the server now:
    // the create holds no lock on it whose release would send it.
    if (t.lockHeader_ && !t.mapFile_.Sync()) return R::kWriteError;
    t.saved_ = t.header_;
    out = std::move(t);
    return R::kOk;
}

int IndexTree::ReadHeader() {
    std::array<std::uint8_t, kHeaderSize> b{};
    auto n = mapFile_.ReadAt(0, b.data(), b.size());
    if (!n || *n != b.size()) return R::kReadError;
    return UseHeader(b);
}

int IndexTree::UseHeader(const std::array<std::uint8_t, kHeaderSize>& b) {
    IndexHeader h = IndexHeader::Parse(b.data());
    if (!h.Problem().empty()) return R::kDamaged;
    header_ = h;
    saved_ = h;
    headerBytes_ = b;
    headerKnown_ = true;
    geometry_ = h.Geometry();
    return R::kOk;
}

// Puts back the journal of a command that was cut short, if there is one.
int IndexTree::Recover() {
    RecoveryOptions how;
    how.sync = options_.sync;
    how.faults = options_.faults;
    RecoveryReport report = RecoverIndex(journal_, nodePath_, mapPath_, how);
    switch (report.outcome) {
        case RecoveryOutcome::Nothing:
        case RecoveryOutcome::PutBack:
        case RecoveryOutcome::Finished:
            recoveryPending_ = false;
            return R::kOk;
        case RecoveryOutcome::Mismatch:
            return R::kDamaged;  // changed since by someone else: not undone
        case RecoveryOutcome::Failed:
            break;
    }
    return R::kWriteError;
}

int IndexTree::Begin(bool shared, bool readOnly) {
    headerDirty_ = false;
    pendingPush_.reset();
    beforeCount_ = 0;
    if (shared || recoveryPending_) {
        // Where each machine caches the header file, it is locked with the
        // node file: the lock makes it fresh, its release writes it back.
        // Nobody else asks for it without holding the index lock first.
        if (shared && lockHeader_) {
            if (!mapFile_.LockByte(platform::kIndexLockByte, readOnly)) return R::kLockFailed;
            headerLocked_ = true;
        }
        std::array<std::uint8_t, kHeaderSize> b{};
        auto n = mapFile_.ReadAt(0, b.data(), b.size());
        if (!n || *n != b.size()) return R::kReadError;
        // New files were put in place of these: nothing is read or written
        // here. (A mark left by a swap that did not happen is cleared by the
        // next header written.)
        if (shared && b[kReplacedMarkAt] != 0 && Replaced()) return kReplaced;
        // Every command that changes the index writes the header first (its
        // commit count changes each time): while the header is as this
        // workstation last left it, nobody has changed anything since, not
        // even a command that was cut short (its put-back brings the header
        // back as well), so the journal need not be read and the nodes kept
        // from earlier commands are still what the files hold.
        if (HeaderAsKnown(b) && !recoveryPending_) {
            KeepCacheWithinBound();
            return UseHeader(b);
        }
        cache_.Clear();
        mapSize_.reset();
        // Another workstation may have been cut short in a command (or this
        // one could not undo a failed write at once).
        auto unfinished = journal_.Unfinished();
        if (!unfinished || *unfinished || recoveryPending_) {
            if (readOnly) return kNeedsExclusiveLock;
            if (int r = Recover()) return r;
            return ReadHeader();
        }
        return UseHeader(b);
    }
    if (cache_.Size() > kCacheLimit) cache_.Clear();
    saved_ = header_;
    return R::kOk;
}

IndexTree::UnlockedStart IndexTree::BeginUnlocked() {
    if (!MayCheckHeaderUnlocked() || recoveryPending_) return UnlockedStart::Locked;
    auto n = mapFile_.ReadAt(0, unlockedHeader_.data(), unlockedHeader_.size());
    if (!n || *n != unlockedHeader_.size() || unlockedHeader_[kReplacedMarkAt] != 0)
        return UnlockedStart::Locked;
    headerDirty_ = false;
    pendingPush_.reset();
    beforeCount_ = 0;
    unlockedMark_.reset();
    const bool known = HeaderAsKnown(unlockedHeader_);
    if (!known) {
        // A header this workstation has not seen: its nodes are read anew,
        // once the journal shows no change under way.
        if (int r = MarkJournal())
            return r == kChangeUnderWay ? UnlockedStart::Busy : UnlockedStart::Locked;
        cache_.Clear();
        mapSize_.reset();
        // A header read while it was being written may not even parse.
        if (UseHeader(unlockedHeader_) != R::kOk) {
            headerKnown_ = false;
            return UnlockedStart::Busy;
        }
    } else {
        KeepCacheWithinBound();
    }
    unlocked_ = true;
    return UnlockedStart::Begun;
}

int IndexTree::MarkJournal() {
    auto mark = journal_.LatestMark();
    // Without a sequence number the marks at both ends cannot tell a change.
    if (!mark || (mark->present && !mark->sequenced)) return R::kReadError;
    if (!mark->Done()) return kChangeUnderWay;
    unlockedMark_ = *mark;
    return R::kOk;
}

bool IndexTree::UnlockedReadStands() {
    // Only nodes kept under the header seen: they were what the files held
    // when it was read, and no change had begun.
    if (!unlockedMark_) return true;
    std::array<std::uint8_t, kHeaderSize> again{};
    auto n = mapFile_.ReadAt(0, again.data(), again.size());
    auto mark = journal_.LatestMark();
    if (n && *n == again.size() && again == unlockedHeader_ && mark && *mark == *unlockedMark_)
        return true;
    cache_.Clear();
    mapSize_.reset();
    headerKnown_ = false;
    return false;
}

void IndexTree::KeepCacheWithinBound() {
    if (cache_.Size() > kSharedCacheNodes) cache_.DropLeaves();
    if (cache_.Size() > kSharedCacheNodes) cache_.Clear();
}

void IndexTree::SyncUnsyncedFiles() {
    if (nodesUnsynced_ && nodeFile_.IsOpen() && nodeFile_.Sync()) nodesUnsynced_ = false;
    if (headerUnsynced_ && mapFile_.IsOpen() && mapFile_.Sync()) headerUnsynced_ = false;
}

bool IndexTree::HeaderStill(const std::array<std::uint8_t, kHeaderSize>& seen) const {
    if (!MayCheckHeaderUnlocked() || recoveryPending_) return false;
    std::array<std::uint8_t, kHeaderSize> b{};
    auto n = mapFile_.ReadAt(0, b.data(), b.size());
    return n && *n == b.size() && b == seen;
}

bool IndexTree::HasChanges() const { return beforeCount_ > 0 || headerDirty_ || pendingPush_; }

int IndexTree::Finish(int result) {
    result = FinishChange(result);
    if (headerLocked_) {
        mapFile_.UnlockByte(platform::kIndexLockByte);
        headerLocked_ = false;
    }
    return result;
}

int IndexTree::FinishChange(int result) {
    if (result == R::kOk && HasChanges()) result = Commit();
    if (result != R::kOk) {
        Forget();
        return result;
    }
    for (std::size_t i = 0; i < beforeCount_; ++i) {
        if (Slot* s = cache_.Find(befores_[i].node)) s->dirty = false;
    }
    beforeCount_ = 0;
    saved_ = header_;
    headerDirty_ = false;
    pendingPush_.reset();
    return result;
}

// The journal of the running command: the header, the free-record stack,
// then the changed nodes in the order of their numbers, the order in which
// they are written.
int IndexTree::BuildJournal(bool nodesFirst) {
    std::vector<JournalBlock>& blocks = image_.blocks;
    image_.existed = {true, true};
    std::size_t used = 0;
    auto next = [&]() -> JournalBlock& {
        if (used == blocks.size()) blocks.emplace_back();
        return blocks[used++];
    };
    // The header first: while it is unchanged nothing else has been either.
    if (headerDirty_) {
        auto hb = header_.Serialize();
        JournalBlock& b = next();
        b.file = kHeaderFile;
        b.offset = 0;
        b.before.assign(headerBytes_.begin(), headerBytes_.end());
        b.after.assign(hb.begin(), hb.end());
    }
    // Then the free-record stack, and the nodes last (a change of an earlier
    // version was made by its node writes).
    if (int r = StackBlock(next, nodesFirst)) return r;
    std::sort(befores_.begin(), befores_.begin() + static_cast<long>(beforeCount_),
              [](const NodeBefore& a, const NodeBefore& b) { return a.node < b.node; });
    for (std::size_t i = 0; i < beforeCount_; ++i) {
        const NodeBefore& before = befores_[i];
        const Slot* s = cache_.Find(before.node);
        if (!s) return R::kDamaged;
        JournalBlock& b = next();
        b.file = kNodeFile;
        b.offset = static_cast<std::uint64_t>(before.node - 1) * kNodeSize;
        b.before.assign(before.bytes.begin(),
                        before.bytes.begin() + static_cast<long>(before.length));
        b.after.assign(s->bytes.begin(), s->bytes.end());
    }
    blocks.resize(used);
    // Synced, the change is made once its journal is on the disk.
    image_.madeWithNodes = false;
    image_.madeWithJournal = options_.sync;
    image_.earlierOnDisk = false;
    return R::kOk;
}

// The free-record stack's part of the journal: the entry a push writes, and
// with sync every entry written since the header file was last on the disk
// (from the entries the previous journal names as on the disk), so that the
// header file never has to be waited for.
template <typename Next>
int IndexTree::StackBlock(const Next& next, bool nodesFirst) {
    const std::uint32_t had = saved_.freeRecords, has = header_.freeRecords;
    std::uint32_t onDisk = std::min(had, has);
    if (options_.sync) {
        auto named = journal_.StackOnDisk();
        if (!named) return R::kReadError;
        std::uint32_t from = *named == kWholeStackOnDisk ? had : std::min(*named, had);
        // A long run of pushes: the header file goes to the disk instead,
        // at a change that waits for nothing else (the next one, when this
        // one waits for the node file too).
        const std::uint32_t carried = std::max(had, has) - std::min(from, has);
        if (carried > 2 * kStackCarried || (carried > kStackCarried && !nodesFirst)) {
            if (!mapFile_.Sync()) return R::kWriteError;
            from = had;
        }
        onDisk = std::min(from, has);
    }
    image_.stackOnDisk = onDisk;
    // A pop keeps the entry it takes: putting the change back needs it.
    const std::uint32_t end = options_.sync ? std::max(had, has) : has;
    if (!pendingPush_ && onDisk == end) return R::kOk;
    const std::uint64_t at = kHeaderSize + std::uint64_t{onDisk} * kStackEntrySize;
    const std::size_t length = static_cast<std::size_t>(end - onDisk) * kStackEntrySize;
    JournalBlock& b = next();
    b.file = kHeaderFile;
    b.offset = at;
    b.before.resize(length);
    auto got = mapFile_.ReadAt(at, b.before.data(), length);
    if (!got) return R::kReadError;
    b.before.resize(*got);  // the stack's top is usually the file's end
    b.after = b.before;
    b.after.resize(length);
    if (pendingPush_) PutLe32(b.after.data() + (has - 1 - onDisk) * kStackEntrySize, *pendingPush_);
    return R::kOk;
}

// Journal, then the index in place, then the journal done.
int IndexTree::Commit() {
    // A file this workstation may only read: nothing is written, not even the journal.
    if (!nodeFile_.Writable() || !mapFile_.Writable()) return R::kWriteError;
    ++header_.commitCount;
    headerDirty_ = true;
    // Synced, the journal may go over a change whose nodes may not be on the
    // disk yet: they go first (with those of every change since).
    bool nodesFirst = false;
    if (options_.sync) {
        auto unsynced = journal_.NextOverwritesUnsyncedNodes();
        if (!unsynced) return R::kReadError;
        nodesFirst = *unsynced;
    }
    if (int r = BuildJournal(nodesFirst)) return r;
    if (nodesFirst) {
        if (!nodeFile_.Sync()) return R::kWriteError;
        nodesUnsynced_ = false;
        image_.earlierOnDisk = true;
    }
    if (int r = JournalChange()) return r;
    if (int r = ApplyChange(IndexFiles{&nodeFile_, &mapFile_}, false)) return r;
    if (headerDirty_) headerBytes_ = header_.Serialize();
    // The pushed record number may have made the header file longer.
    if (pendingPush_ && mapSize_) {
        const std::uint64_t end =
            kHeaderSize + std::uint64_t{header_.freeRecords} * kStackEntrySize;
        mapSize_ = std::max(*mapSize_, end);
    }
    return R::kOk;
}

// Writes the journal of the change; when that fails nothing else is written.
int IndexTree::JournalChange() {
    if (!image_.madeWithJournal) {
        if (platform::Status s = journal_.Begin(image_, options_.sync); !s) {
            (void)journal_.MarkDone(false);  // part of it may stand there
            return R::kWriteError;
        }
        return R::kOk;
    }
    // Made with its journal: a record that stands makes the change.
    if (platform::Status s = journal_.Begin(image_, false); !s) {
        (void)journal_.Withdraw();  // part of it may stand there
        return R::kWriteError;
    }
    if (!journal_.Sync()) {
        if (journal_.Withdraw()) {
            (void)journal_.Sync();
            return R::kWriteError;
        }
        // Neither on the disk for sure nor taken back: the record stands,
        // and the next program to open the index finishes the change from
        // it, so this command makes it as well.
    }
    return R::kOk;
}

// With the journal written: the new images in place, then the journal done.
// A write that fails undoes the change. newFiles: the change makes files, so
// with sync their folder goes to the disk as well.
int IndexTree::ApplyChange(const IndexFiles& files, bool newFiles) {
    platform::Status written = files.node->IsOpen() && files.header->IsOpen()
                                   ? WriteNewImages(image_, files)
                                   : platform::Status::Fail("Cannot open the index files");
    // A change made with its journal waits for nothing more: the journal on
    // the disk finishes it, done mark or not.
    const bool withJournal = image_.madeWithJournal;
    if (written && options_.sync && !withJournal) {
        written = files.node->Sync();
        if (written) written = files.header->Sync();
        if (written && newFiles) written = BlockFile::SyncFolderOf(nodePath_);
    }
    if (written) written = journal_.MarkDone(false);
    if (!written) {
        if (Undo(files)) return R::kWriteError;
        // Not even the undo could be written: what the next command does
        // with the journal is what the command did, and it says so.
        return withJournal ? R::kOk : R::kWriteError;
    }
    if (withJournal) {
        headerUnsynced_ = true;
        nodesUnsynced_ = true;
        return R::kOk;
    }
    if (options_.sync && !journal_.Sync()) {
        // The done mark may not be on the disk: the command is undone after
        // all, once its journal says so again. When not even that can be
        // written the change stands (every program sees it, the journal says
        // done), and so the command reports it made.
        if (journal_.MarkUnfinished()) {
            Undo(files);
            return R::kWriteError;
        }
    }
    return R::kOk;
}

// A write of the command failed: the old images go back from memory. When
// that fails as well the journal stays unfinished and is put back before the
// next command (here, or by whoever takes the index lock next).
bool IndexTree::Undo(const IndexFiles& files) {
    platform::Status back = PutBackOldImages(image_, files);
    if (back && options_.sync) {
        for (BlockFile* f : {files.node, files.header})
            if (back && f->IsOpen()) back = f->Sync();
    }
    if (back) back = journal_.MarkUndone(options_.sync);
    // Synced, the files are on the disk as they were.
    if (back && image_.madeWithJournal) nodesUnsynced_ = headerUnsynced_ = false;
    recoveryPending_ = !back;
    return static_cast<bool>(back);
}

// Forgets every change of the failed command: what the files hold is the truth.
void IndexTree::Forget() {
    // A change undone may have cut the header file back.
    if (HasChanges()) mapSize_.reset();
    cache_.DropDirty();
    beforeCount_ = 0;
    header_ = saved_;
    geometry_ = header_.Geometry();
    headerDirty_ = false;
    pendingPush_.reset();
}

int IndexTree::ReadNode(std::uint16_t n, Slot*& slot) {
    if (n < 1 || n > header_.nodeCount) return R::kDamaged;
    if (Slot* cached = cache_.Find(n)) {
        if (cached->freed) return R::kDamaged;
        slot = cached;
        return R::kOk;
    }
    // Read without the lock: the journal's mark first (see BeginUnlocked).
    if (unlocked_ && !unlockedMark_) {
        if (int r = MarkJournal()) return r;
    }
    Slot& s = cache_.Put(n);
    auto got =
        nodeFile_.ReadAt(static_cast<std::uint64_t>(n - 1) * kNodeSize, s.bytes.data(), kNodeSize);
    // A node that cannot be read or is not sound must not stay cached.
    if (!got || *got != static_cast<std::size_t>(kNodeSize)) {
        cache_.Drop(n);
        return R::kReadError;
    }
    if (!NodeProblem(s.bytes.data(), n, geometry_).empty()) {
        cache_.Drop(n);
        return R::kDamaged;
    }
    if (unlocked_ && options_.afterUnlockedNodeRead) options_.afterUnlockedNodeRead();
    slot = &s;
    return R::kOk;
}

IndexTree::NodeBefore& IndexTree::KeepBefore(std::uint16_t n) {
    if (beforeCount_ == befores_.size()) befores_.emplace_back();
    NodeBefore& b = befores_[beforeCount_++];
    b.node = n;
    return b;
}

IndexTree::Slot& IndexTree::MarkDirty(Slot& slot) {
    if (!slot.dirty) {
        // Not changed yet by this command: the image is what the file holds.
        NodeBefore& b = KeepBefore(slot.number);
        b.bytes = slot.bytes;
        b.length = kNodeSize;
        slot.dirty = true;
    }
    return slot;
}

int IndexTree::AllocateNode(std::uint16_t& n, Slot*& slot) {
    const bool fromChain = header_.firstFreeNode != 0;
    if (fromChain) {
        n = header_.firstFreeNode;
    } else {
        if (header_.nodeCount == 0xFFFF) return R::kKeySpaceFull;
        n = static_cast<std::uint16_t>(header_.nodeCount + 1);
    }
    Slot* s = cache_.Find(n);
    if (s) {
        if (!s->freed) return R::kDamaged;  // the chain names a tree node
        MarkDirty(*s);
    } else {
        // The node as the file holds it (nothing, for a node beyond its end) is its old image.
        NodeBefore& b = KeepBefore(n);
        auto got = nodeFile_.ReadAt(static_cast<std::uint64_t>(n - 1) * kNodeSize, b.bytes.data(),
                                    kNodeSize);
        if (!got || (fromChain && *got < 2)) {
            --beforeCount_;
            return R::kReadError;
        }
        b.length = *got;
        s = &cache_.Put(n);
        s->bytes = b.bytes;
        s->dirty = true;
        s->freed = fromChain;
    }
    if (fromChain) {
        std::uint16_t next = GetLe16(s->bytes.data());
        if (next > header_.nodeCount || next == n) return R::kDamaged;
        header_.firstFreeNode = next;
    } else {
        header_.nodeCount = n;
    }
    headerDirty_ = true;
    s->bytes = EmptyNode(n);
    s->freed = false;
    slot = s;
    return R::kOk;
}

void IndexTree::FreeNode(std::uint16_t n, Slot& slot) {
    MarkDirty(slot);
    slot.bytes.fill(0);
    PutLe16(slot.bytes.data(), header_.firstFreeNode);
    slot.freed = true;
    header_.firstFreeNode = n;
    headerDirty_ = true;
}

int IndexTree::CheckKeyNo(int keyNo) const {
    return keyNo >= 1 && keyNo <= header_.keyNumbers ? R::kOk : R::kBadCommand;
}

int IndexTree::KeyBytes(std::string_view text, std::uint8_t* out) const {
    return EncodeKey(header_.keyType, geometry_.keyLength, text, out);
}

IndexTree::Key IndexTree::Target(int keyNo, const std::uint8_t* key, std::uint32_t record) const {
    Key t{};
    t[0] = static_cast<std::uint8_t>(keyNo);
    if (key) std::memcpy(t.data() + 1, key, static_cast<std::size_t>(geometry_.keyLength));
    PutBe32(t.data() + 1 + geometry_.keyLength, record);
    return t;
}

int IndexTree::Seek(const std::uint8_t* target, bool strict, FoundEntry& found, bool& any) {
    any = false;
    std::uint16_t n = header_.root;
    for (int depth = 1;; ++depth) {
        if (depth > kMaxDepth) return R::kKeySpaceFull;
        Slot* s = nullptr;
        if (int r = ReadNode(n, s)) return r;
        NodeView v(s->bytes.data(), geometry_);
        int i = LowerBound(v, target, geometry_.SortLength(), strict);
        if (i < v.Count()) {
            any = true;
            found.node = &s->bytes;
            found.index = i;
        }
        std::uint16_t child = v.Child(i);
        if (child == 0) return R::kOk;
        n = child;
    }
}

int IndexTree::Fill(const FoundEntry& f, FoundEntry& out) const {
    out = f;
    NodeView v(const_cast<std::uint8_t*>(f.node->data()), geometry_);
    out.record = EntryRecord(v.Entry(f.index), geometry_);
    out.keyOffset = kNodeEntriesAt + f.index * geometry_.EntryLength() + 1;
    // Record numbers travel as 16-bit values: a greater one was never handed out.
    if (out.record > 0xFFFF) {
        out = FoundEntry{};
        return R::kDamaged;
    }
    return R::kOk;
}

// The result when nothing of key number keyNo was found: 16 when the index
// holds no records at all, else noneCode. An entry the search met that is
// not the closing entry already shows records: no second descent is needed.
int IndexTree::EndResult(int /*keyNo*/, int noneCode, const std::uint8_t* seen) {
    if (seen != nullptr && seen[0] >= 1 && seen[0] < header_.ClosingKeyNumber()) return noneCode;
    Key least{};
    FoundEntry first;
    bool any = false;
    if (int r = Seek(least.data(), false, first, any)) return r;
    if (!any) return R::kDamaged;  // not even the closing entry
    NodeView v(const_cast<std::uint8_t*>(first.node->data()), geometry_);
    return v.Entry(first.index)[0] >= header_.ClosingKeyNumber() ? R::kEmptyIndex : noneCode;
}

int IndexTree::First(int keyNo, FoundEntry& found) {
    if (int r = CheckKeyNo(keyNo)) return r;
    Key t = Target(keyNo, nullptr, 0);
    FoundEntry f;
    bool any = false;
    if (int r = Seek(t.data(), false, f, any)) return r;
    if (!any) return R::kDamaged;
    const std::uint8_t* e = f.node->data() + kNodeEntriesAt + f.index * geometry_.EntryLength();
    if (e[0] != keyNo) return EndResult(keyNo, R::kNotFoundEnd, e);
    return Fill(f, found);
}

int IndexTree::After(int keyNo, std::string_view key, std::uint32_t record, FoundEntry& found) {
    if (int r = CheckKeyNo(keyNo)) return r;
    std::uint8_t kb[kMaxKeyLength];
    if (int r = KeyBytes(key, kb)) return r;
    Key t = Target(keyNo, kb, record);
    FoundEntry f;
    bool any = false;
    if (int r = Seek(t.data(), true, f, any)) return r;
    const std::uint8_t* e =
        any ? f.node->data() + kNodeEntriesAt + f.index * geometry_.EntryLength() : nullptr;
    if (!e || e[0] != keyNo) return EndResult(keyNo, R::kEndOfKey, e);
    return Fill(f, found);
}

int IndexTree::Prefix(int keyNo, std::string_view text, FoundEntry& found) {
    if (int r = CheckKeyNo(keyNo)) return r;
    if (header_.keyType == 'I') return R::kGenericInteger;
    return Matching(keyNo, text, false, found);
}

int IndexTree::Equal(int keyNo, std::string_view text, FoundEntry& found) {
    if (int r = CheckKeyNo(keyNo)) return r;
    return Matching(keyNo, text, true, found);
}

int IndexTree::Matching(int keyNo, std::string_view text, bool whole, FoundEntry& found) {
    std::uint8_t kb[kMaxKeyLength];
    if (int r = KeyBytes(text, kb)) return r;
    Key t = Target(keyNo, kb, 0);
    FoundEntry f;
    bool any = false;
    if (int r = Seek(t.data(), false, f, any)) return r;
    const std::uint8_t* e =
        any ? f.node->data() + kNodeEntriesAt + f.index * geometry_.EntryLength() : nullptr;
    if (!e || e[0] != keyNo) return EndResult(keyNo, R::kNotFoundEnd, e);
    if (int r = Fill(f, found)) return r;
    const bool matches =
        whole ? std::memcmp(e + 1, kb, static_cast<std::size_t>(geometry_.keyLength)) == 0
              : std::memcmp(e + 1, text.data(), text.size()) == 0;
    // The entry found is one of key number keyNo, so the index holds records.
    return matches ? R::kOk : R::kNotFoundNext;
}

int IndexTree::Insert(const std::vector<std::string_view>& keys, std::uint32_t recordLimit,
                      std::uint32_t& record) {
    if (static_cast<int>(keys.size()) != header_.keyNumbers) return R::kWrongKeyCount;
    std::vector<std::uint8_t> kb(keys.size() * static_cast<std::size_t>(geometry_.keyLength));
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (int r = KeyBytes(keys[i], kb.data() + i * geometry_.keyLength)) return r;
    if (header_.freeRecords > 0) {
        std::uint8_t b[4];
        std::uint64_t at =
            kHeaderSize + static_cast<std::uint64_t>(header_.freeRecords - 1) * kStackEntrySize;
        auto got = mapFile_.ReadAt(at, b, 4);
        if (!got || *got != 4) return R::kReadError;
        record = GetLe32(b);
        // Only 16-bit numbers were ever handed out: a greater one is damage,
        // never a number cut to 16 bits that names another data record.
        if (record == 0 || record > header_.highestRecord || record > 0xFFFF) return R::kDamaged;
        if (record > recordLimit) return R::kRecordLimit;
        --header_.freeRecords;
    } else {
        // Record numbers travel as unsigned 16-bit values.
        if (header_.highestRecord >= 0xFFFF) return R::kKeySpaceFull;
        if (header_.highestRecord >= recordLimit) {
            record = header_.highestRecord + 1;
            return R::kRecordLimit;
        }
        record = ++header_.highestRecord;
    }
    headerDirty_ = true;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Key t = Target(static_cast<int>(i) + 1, kb.data() + i * geometry_.keyLength, record);
        if (int r = InsertEntry(t.data())) return r;
    }
    return R::kOk;
}

int IndexTree::Delete(std::uint32_t record, const std::vector<std::string_view>& keys,
                      bool pushFree) {
    if (static_cast<int>(keys.size()) != header_.keyNumbers) return R::kWrongKeyCount;
    std::vector<Key> targets;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::uint8_t kb[kMaxKeyLength];
        if (int r = KeyBytes(keys[i], kb)) return r;
        targets.push_back(Target(static_cast<int>(i) + 1, kb, record));
    }
    for (const Key& t : targets)
        if (int r = DeleteEntry(t.data())) return r;
    if (pushFree) {
        // The stack lies whole in the header file; a count beyond it is damage.
        if (!mapSize_) {
            auto size = mapFile_.Size();
            if (!size) return R::kReadError;
            mapSize_ = *size;
        }
        const std::optional<std::uint64_t>& size = mapSize_;
        if (*size < kHeaderSize + std::uint64_t{header_.freeRecords} * kStackEntrySize ||
            header_.freeRecords >= 0xFFFF)
            return R::kDamaged;
        ++header_.freeRecords;
        pendingPush_ = record;
        mapSizeAtPush_ = *size;
        headerDirty_ = true;
    }
    return R::kOk;
}

int IndexTree::InsertEntry(const std::uint8_t* entry) {
    const int sortLength = geometry_.SortLength();
    std::vector<Step> path;
    std::uint16_t n = header_.root;
    while (true) {
        if (static_cast<int>(path.size()) >= kMaxDepth) return R::kKeySpaceFull;
        Slot* s = nullptr;
        if (int r = ReadNode(n, s)) return r;
        NodeView v(s->bytes.data(), geometry_);
        int i = LowerBound(v, entry, sortLength, false);
        // The same key under the same record number twice: the free-record
        // stack handed out a number still in use.
        if (i < v.Count() &&
            std::memcmp(v.Entry(i), entry, static_cast<std::size_t>(sortLength)) == 0)
            return R::kDamaged;
        path.push_back({n, i});
        std::uint16_t child = v.Child(i);
        if (child == 0) {
            if (!v.IsLeaf()) return R::kDamaged;
            break;
        }
        n = child;
    }
    return InsertInto(path, static_cast<int>(path.size()) - 1, entry, 0);
}

// Places body (with its child) at path[level].index of path[level].node,
// splitting the node, and those above it, as needed.
int IndexTree::InsertInto(std::vector<Step>& path, int level, const std::uint8_t* body,
                          std::uint16_t child) {
    const int len = geometry_.EntryLength();
    const int sortLength = geometry_.SortLength();
    std::vector<std::uint8_t> carry(body, body + sortLength);
    while (true) {
        Slot* s = nullptr;
        std::uint16_t n = path[level].node;
        int i = path[level].index;
        if (int r = ReadNode(n, s)) return r;
        MarkDirty(*s);
        NodeView v(s->bytes.data(), geometry_);
        int count = v.Count();
        if (count + 1 <= geometry_.MaxEntries()) {
            std::memmove(v.Entry(i + 1), v.Entry(i), static_cast<std::size_t>((count - i) * len));
            std::memcpy(v.Entry(i), carry.data(), static_cast<std::size_t>(sortLength));
            v.SetCount(count + 1);
            v.SetChild(i, child);
            return R::kOk;
        }
        // Split: all count + 1 entries in a row, the lower half into a new
        // node, the middle one up, the upper half stays in node n (so the
        // parent's reference to n still covers it).
        std::vector<std::uint8_t> all(static_cast<std::size_t>((count + 1) * len));
        std::memcpy(all.data(), v.Entry(0), static_cast<std::size_t>(i * len));
        std::memcpy(all.data() + i * len, carry.data(), static_cast<std::size_t>(sortLength));
        PutLe16(all.data() + i * len + len - 2, child);
        std::memcpy(all.data() + (i + 1) * len, v.Entry(i),
                    static_cast<std::size_t>((count - i) * len));
        int total = count + 1;
        int m = total / 2;
        bool isRoot = level == 0;
        if (isRoot && static_cast<int>(path.size()) >= kMaxDepth) return R::kKeySpaceFull;
        std::uint16_t leftNo = 0;
        Slot* left = nullptr;
        if (int r = AllocateNode(leftNo, left)) return r;
        NodeView lv(left->bytes.data(), geometry_);
        std::memcpy(lv.Entry(0), all.data(), static_cast<std::size_t>(m * len));
        lv.SetCount(m);
        lv.SetLastChild(GetLe16(all.data() + m * len + len - 2));
        std::uint16_t lastChild = v.LastChild();
        std::uint8_t* own = s->bytes.data();
        std::memset(own + kNodeEntriesAt, 0, kNodeSize - kNodeEntriesAt);
        std::memcpy(v.Entry(0), all.data() + (m + 1) * len,
                    static_cast<std::size_t>((total - m - 1) * len));
        v.SetCount(total - m - 1);
        v.SetLastChild(lastChild);
        carry.assign(all.begin() + m * len, all.begin() + m * len + sortLength);
        child = leftNo;
        if (isRoot) {
            std::uint16_t rootNo = 0;
            Slot* root = nullptr;
            if (int r = AllocateNode(rootNo, root)) return r;
            NodeView rv(root->bytes.data(), geometry_);
            std::memcpy(rv.Entry(0), carry.data(), static_cast<std::size_t>(sortLength));
            rv.SetCount(1);
            rv.SetChild(0, leftNo);
            rv.SetLastChild(n);
            header_.root = rootNo;
            headerDirty_ = true;
            return R::kOk;
        }
        --level;
    }
}

int IndexTree::DeleteEntry(const std::uint8_t* entry) {
    const int sortLength = geometry_.SortLength();
    std::vector<Step> path;
    std::uint16_t n = header_.root;
    int foundLevel = -1;
    while (true) {
        if (static_cast<int>(path.size()) >= kMaxDepth) return R::kKeySpaceFull;
        Slot* s = nullptr;
        if (int r = ReadNode(n, s)) return r;
        NodeView v(s->bytes.data(), geometry_);
        int i = LowerBound(v, entry, sortLength, false);
        path.push_back({n, i});
        if (i < v.Count() &&
            std::memcmp(v.Entry(i), entry, static_cast<std::size_t>(sortLength)) == 0) {
            foundLevel = static_cast<int>(path.size()) - 1;
            break;
        }
        std::uint16_t child = v.Child(i);
        if (child == 0) return R::kNotFoundOnDelete;
        n = child;
    }
    Slot* found = nullptr;
    if (int r = ReadNode(path[foundLevel].node, found)) return r;
    NodeView fv(found->bytes.data(), geometry_);
    int fi = path[foundLevel].index;
    const int len = geometry_.EntryLength();
    if (fv.Child(fi) == 0) {
        if (!fv.IsLeaf()) return R::kDamaged;
        MarkDirty(*found);
        int count = fv.Count();
        std::memmove(fv.Entry(fi), fv.Entry(fi + 1),
                     static_cast<std::size_t>((count - fi - 1) * len));
        std::memset(fv.Entry(count - 1), 0, static_cast<std::size_t>(len));
        fv.SetCount(count - 1);
        return Rebalance(path, foundLevel);
    }
    // An entry of an inner node: its place is taken by the greatest entry
    // before it, the last entry of the rightmost leaf under its child.
    n = fv.Child(fi);
    Slot* leaf = nullptr;
    while (true) {
        if (static_cast<int>(path.size()) >= kMaxDepth) return R::kKeySpaceFull;
        if (int r = ReadNode(n, leaf)) return r;
        NodeView lv(leaf->bytes.data(), geometry_);
        path.push_back({n, lv.Count()});
        if (lv.IsLeaf()) break;
        n = lv.LastChild();
    }
    NodeView lv(leaf->bytes.data(), geometry_);
    int count = lv.Count();
    if (count == 0 || lv.Child(count - 1) != 0) return R::kDamaged;
    MarkDirty(*found);
    MarkDirty(*leaf);
    std::memcpy(fv.Entry(fi), lv.Entry(count - 1), static_cast<std::size_t>(sortLength));
    std::memset(lv.Entry(count - 1), 0, static_cast<std::size_t>(len));
    lv.SetCount(count - 1);
    return Rebalance(path, static_cast<int>(path.size()) - 1);
}

// After a node on the path lost an entry: fills it up from a neighbour, or
// merges the two with the entry between them, up the path as far as needed;
// a root left without entries gives way to its only child.
int IndexTree::Rebalance(std::vector<Step>& path, int level) {
    const int len = geometry_.EntryLength();
    const int sortLength = geometry_.SortLength();
    const int half = geometry_.HalfCapacity();
    for (; level > 0; --level) {
        Slot* xs = nullptr;
        if (int r = ReadNode(path[level].node, xs)) return r;
        NodeView x(xs->bytes.data(), geometry_);
        if (x.Count() >= half) break;
        Slot* ps = nullptr;
        if (int r = ReadNode(path[level - 1].node, ps)) return r;
        NodeView p(ps->bytes.data(), geometry_);
        int idx = path[level - 1].index;
        if (p.Count() == 0 || idx > p.Count()) break;
        int l = idx > 0 ? idx - 1 : 0;  // the entry of p between the two nodes
        std::uint16_t leftNo = p.Child(l), rightNo = p.Child(l + 1);
        if (leftNo == 0 || rightNo == 0 || leftNo == rightNo) return R::kDamaged;
        Slot* ls = nullptr;
        Slot* rs = nullptr;
        if (int r = ReadNode(leftNo, ls)) return r;
        if (int r = ReadNode(rightNo, rs)) return r;
        NodeView lv(ls->bytes.data(), geometry_), rv(rs->bytes.data(), geometry_);
        if (lv.IsLeaf() != rv.IsLeaf()) break;  // uneven tree: leave it be
        int lc = lv.Count(), rc = rv.Count();
        if (lc + rc + 1 <= geometry_.MaxEntries()) {
            // Merge right into left with the entry between them.
            MarkDirty(*ls);
            MarkDirty(*ps);
            std::memcpy(lv.Entry(lc), p.Entry(l), static_cast<std::size_t>(sortLength));
            PutLe16(lv.Entry(lc) + len - 2, lv.LastChild());
            std::memcpy(lv.Entry(lc + 1), rv.Entry(0), static_cast<std::size_t>(rc * len));
            lv.SetCount(lc + 1 + rc);
            lv.SetLastChild(rv.LastChild());
            p.SetChild(l + 1, leftNo);
            int pc = p.Count();
            std::memmove(p.Entry(l), p.Entry(l + 1), static_cast<std::size_t>((pc - l - 1) * len));
            std::memset(p.Entry(pc - 1), 0, static_cast<std::size_t>(len));
            p.SetCount(pc - 1);
            FreeNode(rightNo, *rs);
            continue;
        }
        bool xIsRight = idx > 0;
        int donorCount = xIsRight ? lc : rc;
        if (donorCount <= x.Count() + 1) break;
        MarkDirty(*ls);
        MarkDirty(*rs);
        MarkDirty(*ps);
        if (xIsRight) {
            // The left neighbour's last entry goes up, the entry between comes down.
            std::memmove(rv.Entry(1), rv.Entry(0), static_cast<std::size_t>(rc * len));
            std::memcpy(rv.Entry(0), p.Entry(l), static_cast<std::size_t>(sortLength));
            PutLe16(rv.Entry(0) + len - 2, lv.LastChild());
            rv.SetCount(rc + 1);
            lv.SetLastChild(GetLe16(lv.Entry(lc - 1) + len - 2));
            std::memcpy(p.Entry(l), lv.Entry(lc - 1), static_cast<std::size_t>(sortLength));
            std::memset(lv.Entry(lc - 1), 0, static_cast<std::size_t>(len));
            lv.SetCount(lc - 1);
        } else {
            std::memcpy(lv.Entry(lc), p.Entry(l), static_cast<std::size_t>(sortLength));
            PutLe16(lv.Entry(lc) + len - 2, lv.LastChild());
            lv.SetCount(lc + 1);
            lv.SetLastChild(rv.Child(0));
            std::memcpy(p.Entry(l), rv.Entry(0), static_cast<std::size_t>(sortLength));
            std::memmove(rv.Entry(0), rv.Entry(1), static_cast<std::size_t>((rc - 1) * len));
            std::memset(rv.Entry(rc - 1), 0, static_cast<std::size_t>(len));
            rv.SetCount(rc - 1);
        }
        break;
    }
    // The root: without entries but with a child, the child becomes the root.
    for (int guard = 0; guard < kMaxDepth; ++guard) {
        Slot* rs = nullptr;
        if (int r = ReadNode(header_.root, rs)) return r;
        NodeView rv(rs->bytes.data(), geometry_);
        if (rv.Count() != 0 || rv.LastChild() == 0) break;
        std::uint16_t old = header_.root;
        header_.root = rv.LastChild();
        headerDirty_ = true;
        FreeNode(old, *rs);
    }
    return R::kOk;
}

}  // namespace kw::indexkit
