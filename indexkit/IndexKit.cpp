#include "indexkit/IndexKit.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "indexkit/IndexKitJournal.h"
#include "indexkit/IndexKitResult.h"
#include "platform/SharedFiles.h"

namespace kw::indexkit {
namespace R = IdxResult;

namespace {

// Holds the index lock for one command.
class LockHold {
  public:
    LockHold(platform::RecordLocks& locks, const std::string& path) : locks_(locks), path_(path) {}
    ~LockHold() {
        if (held_) locks_.UnlockIndex(path_);
    }
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;
    void Held() { held_ = true; }
    // Lets the lock go before the end of the command.
    void Release() {
        if (held_) locks_.UnlockIndex(path_);
        held_ = false;
    }

  private:
    platform::RecordLocks& locks_;
    // Kept as a reference, so the string passed in has to outlive the hold.
    const std::string& path_;
    bool held_ = false;
};

// A result that a read gives no caller as it stands: damage or a read that
// failed is told by the same read under the lock (what was read without it
// may have been half written), and a change met is waited for.
bool NoAnswer(int r) {
    return r == R::kDamaged || r == R::kReadError || r == R::kKeySpaceFull ||
           r == IndexTree::kChangeUnderWay;
}

}  // namespace

IndexKit::IndexKit(platform::DosFileSystem& fs, platform::RecordLocks& locks,
                   IndexKitOptions options)
    : fs_(fs), locks_(locks), options_(options) {}

void IndexKit::Command(std::string& command, int& result, int& recordNo, int& keyOffset) {
    IndexCommand& c = command_;
    std::uint32_t record = 0;
    keyOffset = 0;
    const bool parsed = ParseIndexCommand(command, c);
    // A walk's batch stays good while nobody changes its index (its header
    // tells of the others' changes); this workstation's own changes, a new
    // mode or another index under the number drop it.
    if (!parsed || c.letter == 'Y') {
        for (WalkBatch& b : batches_) b.steps.clear();
    } else if (c.letter != 'A' && c.letter != 'F' && c.letter != 'G' && c.letter != 'S' &&
               c.fileNo >= 1 && c.fileNo <= kMaxFiles) {
        batches_[static_cast<std::size_t>(c.fileNo)].steps.clear();
    }
    result = parsed ? Run(c, record, keyOffset) : R::kBadCommand;
    recordNo = static_cast<int>(record & 0xFFFF);
    refusedLink_.clear();
    if (result == R::kWriteError || result == R::kFileMissing || result == R::kLockFailed ||
        result == R::kReadError)
        refusedLink_ = LinkInTheWay(c);
}

std::string IndexKit::LinkInTheWay(const IndexCommand& c) const {
    std::string nodePath;
    if (c.letter == 'O' || c.letter == 'C') {
        nodePath = fs_.Resolve(c.path);
    } else if (c.fileNo >= 1 && c.fileNo <= kMaxFiles && open_[c.fileNo]) {
        nodePath = open_[c.fileNo]->NodePath();
    }
    if (nodePath.empty()) return "";
    std::vector<std::string> own = {Journal::PathFor(nodePath),
                                    platform::RecordLocks::LockFilePath(nodePath)};
    // The files the file table names are opened as they are; a new index's are the kit's.
    if (c.letter == 'C') {
        own.push_back(nodePath);
        own.push_back(fs_.Resolve(MapNameFor(c.path)));
    }
    for (const std::string& path : own)
        if (platform::IsSymbolicLink(path)) return path;
    return "";
}

int IndexKit::Run(const IndexCommand& c, std::uint32_t& record, int& keyOffset) {
    switch (c.letter) {
        case 'Y':
            mode_ = c.mode;
            return R::kOk;
        case 'O':
            return OpenIndex(c);
        case 'C':
            return CreateIndex(c);
        case 'K':
            CloseIndex(c.fileNo);
            return R::kOk;
        default:
            return OnOpenIndex(c, record, keyOffset);
    }
}

int IndexKit::LockIndex(const std::string& nodePath, platform::RecordLocks::LockKind kind) {
    // Each request waits a short, bounded time; while the lock is refused
    // (another workstation's command holds it), ask again until it is granted.
    // A request that fails in itself (the lock file cannot be made or locked)
    // ends the command.
    using Outcome = platform::RecordLocks::LockOutcome;
    while (true) {
        // The path is looked at for the first lock on the node file only:
        // a swap later is told by the mark it leaves in the old header
        // (IndexTree::Begin), which opens the lock file anew (Reopen).
        switch (locks_.TryLockIndex(nodePath, nullptr, kind,
                                    platform::RecordLocks::PathCheck::AtFirstLock)) {
            case Outcome::Granted:
                return R::kOk;
            case Outcome::Failed:
                return R::kLockFailed;
            case Outcome::Refused:
                break;
        }
    }
}

int IndexKit::OpenIndex(const IndexCommand& c) {
    CloseIndex(c.fileNo);
    // The lock lies on the node file: without it there is no index to open.
    // With only the node file there, a create may have been cut short: the
    // lock is taken and the journal put back before the files are opened.
    if (!fs_.Exists(c.path)) return R::kFileMissing;
    std::string nodePath = fs_.Resolve(c.path);
    const std::string mapName = MapNameFor(c.path);
    std::string mapPath = fs_.Resolve(mapName);
    // The lock is taken on the node file now at the path (a file opened for
    // it earlier may be one a swap has since taken away): the files opened
    // under it are the ones it protects.
    locks_.ClearFile(nodePath);
    IndexTree tree;
    int r = Locked(nodePath, [&] {
        // Under the lock the names are found again: a rebuild that held it may
        // have put a new pair in place, spelled otherwise than the names found
        // before (a header that was away a moment is there again).
        const std::string nodeNow = Shared() ? fs_.Resolve(c.path) : nodePath;
        const std::string mapNow = Shared() ? fs_.Resolve(mapName) : mapPath;
        return IndexTree::Open(nodeNow, mapNow, options_, tree);
    });
    if (r != R::kOk) return r;
    open_[c.fileNo] = std::move(tree);
    return R::kOk;
}

int IndexKit::CreateIndex(const IndexCommand& c) {
    CloseIndex(c.fileNo);
    std::string nodePath = fs_.Resolve(c.path);
    std::string mapPath = fs_.Resolve(MapNameFor(c.path));
    // The lock lies on the node file: a create makes it first (empty, which
    // the create takes for no index at all).
    if (Shared() && !platform::BlockFile::Exists(nodePath)) {
        if (!platform::BlockFile::Open(nodePath, platform::BlockFile::Mode::OpenOrCreate,
                                       platform::Links::Refuse))
            return R::kWriteError;
    }
    IndexTree tree;
    int r = Locked(nodePath, [&] {
        return IndexTree::Create(nodePath, mapPath, c.keyLength, c.keyNumbers, c.keyType, options_,
                                 tree);
    });
    if (r != R::kOk) return r;
    open_[c.fileNo] = std::move(tree);
    return R::kOk;
}

template <typename Step>
int IndexKit::Locked(const std::string& nodePath, const Step& step) {
    int r = R::kOk;
    {
        LockHold hold(locks_, nodePath);
        if (Shared()) {
            if (int locked = LockIndex(nodePath, platform::RecordLocks::LockKind::Exclusive))
                return locked;
            hold.Held();
        }
        r = step();
    }
    // A create that failed, or the put-back of one cut short, may have
    // removed the node file the lock was taken on: it is opened anew for the
    // next lock.
    if (r != R::kOk) locks_.ClearFile(nodePath);
    return r;
}

void IndexKit::CloseIndex(int fileNo) {
    if (!open_[fileNo]) return;
    open_[fileNo]->SyncUnsyncedFiles();
    locks_.ClearFile(open_[fileNo]->NodePath());
    locks_.ClearFile(open_[fileNo]->MapPath());
    open_[fileNo].reset();
}

int IndexKit::OnOpenIndex(const IndexCommand& c, std::uint32_t& record, int& keyOffset) {
    if (!open_[c.fileNo]) return R::kNotOpen;
    IndexTree& tree = *open_[c.fileNo];
    if (c.letter == 'A') {
        if (int r = 0; NextOfBatch(c, tree, r, record, keyOffset)) return r;
        batches_[static_cast<std::size_t>(c.fileNo)].steps.clear();
    }
    // A command that only reads holds the lock shared: workstations that
    // read never wait for each other, only for a command that changes the
    // index. When the index must first be put back (a command cut short),
    // the reader takes the lock exclusive for it.
    const bool reads = c.letter == 'F' || c.letter == 'A' || c.letter == 'G' || c.letter == 'S';
    // Where the header file can be read without the lock, a command that
    // only reads runs without it, so that no writer waits for it.
    if (reads && Shared()) {
        if (int r = 0; ReadUnlocked(c, tree, r, record, keyOffset)) return r;
        ++readsUnderLock_;
    }
    using Kind = platform::RecordLocks::LockKind;
    const std::string nodePath = tree.NodePath();
    LockHold hold(locks_, nodePath);
    Kind kind = reads ? Kind::Shared : Kind::Exclusive;
    FoundEntry found;
    int r = R::kOk;
    while (true) {
        if (Shared()) {
            if (int locked = LockIndex(nodePath, kind)) return locked;
            hold.Held();
        }
        r = tree.Begin(Shared(), Shared() && kind == Kind::Shared);
        if (r == IndexTree::kNeedsExclusiveLock) {
            (void)tree.Finish(r);
            hold.Release();
            kind = Kind::Exclusive;
            continue;
        }
        if (r != IndexTree::kReplaced) break;
        // A rebuild or build swapped the files under this lock: the ones now
        // at the index's paths are opened before anything is read or
        // written, so that nothing lands in the files taken away.
        (void)tree.Finish(r);
        hold.Release();
        if (int opened = Reopen(c.fileNo)) return opened;
    }
    if (r == R::kOk) {
        switch (c.letter) {
            case 'I':
                r = tree.Insert(c.keys, recordLimit_, record);
                break;
            case 'D':
                r = tree.Delete(c.recordNo, c.keys, c.pushFree);
                if (r == R::kOk) record = c.recordNo;
                break;
            default:
                r = reads ? Read(c, tree, found) : R::kBadCommand;
        }
    }
    Deliver(found, record, keyOffset);
    // A step of a walk on a shared index: the steps after it are taken too
    // while the lock is held, for the walk's next commands.
    if (c.letter == 'A' && Shared() && r == R::kOk) FillBatch(c, tree, found, false);
    r = tree.Finish(r);
    return Delivered(r, record, keyOffset);
}

bool IndexKit::ReadUnlocked(const IndexCommand& c, IndexTree& tree, int& result,
                            std::uint32_t& record, int& keyOffset) {
    using Start = IndexTree::UnlockedStart;
    const auto started = std::chrono::steady_clock::now();
    auto pause = kUnlockedFirstPause;
    for (int attempt = 0;; ++attempt) {
        // A change takes some microseconds: the first tries follow at once.
        // More mean a writer that lost its processor in the middle of its
        // change (or one cut short): the reader pauses, so as not to keep
        // it from the processor, and after kUnlockedWaitMost takes the lock.
        if (attempt >= kUnlockedQuickTries) {
            if (std::chrono::steady_clock::now() - started >= kUnlockedWaitMost) return false;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, kUnlockedLongestPause);
        } else if (attempt > 0) {
            std::this_thread::yield();
        }
        const Start start = tree.BeginUnlocked();
        if (start == Start::Locked) return false;
        if (start == Start::Busy) continue;
        FoundEntry found;
        const int r = Read(c, tree, found);
        const bool stands = r != IndexTree::kChangeUnderWay && tree.UnlockedReadStands();
        if (!stands || NoAnswer(r)) {
            tree.EndUnlocked();
            if (stands) return false;
            continue;
        }
        Deliver(found, record, keyOffset);
        // A step of a walk: the steps after it are taken too, and kept while
        // what they read stands.
        if (c.letter == 'A' && r == R::kOk) FillBatch(c, tree, found, true);
        tree.EndUnlocked();
        result = Delivered(r, record, keyOffset);
        return true;
    }
}

int IndexKit::Reopen(int fileNo) {
    const std::string nodePath = open_[fileNo]->NodePath();
    const std::string mapPath = open_[fileNo]->MapPath();
    // The lock lies on the node file: the one open for it is the file taken
    // away, so it is opened anew at the path.
    locks_.ClearFile(nodePath);
    IndexTree fresh;
    if (int r =
            Locked(nodePath, [&] { return IndexTree::Open(nodePath, mapPath, options_, fresh); }))
        return r;
    open_[fileNo] = std::move(fresh);
    batches_[static_cast<std::size_t>(fileNo)].steps.clear();
    ++reopens_;
    return R::kOk;
}

int IndexKit::Read(const IndexCommand& c, IndexTree& tree, FoundEntry& found) {
    switch (c.letter) {
        case 'F':
            return tree.First(c.keyNo, found);
        case 'A':
            return tree.After(c.keyNo, c.keys[0], c.recordNo, found);
        case 'G':
            return tree.Prefix(c.keyNo, c.keys[0], found);
        case 'S':
            return tree.Equal(c.keyNo, c.keys[0], found);
        default:
            return R::kBadCommand;
    }
}

void IndexKit::Deliver(const FoundEntry& found, std::uint32_t& record, int& keyOffset) {
    if (!found.node) return;
    keyBuffer_ = *found.node;
    record = found.record;
    keyOffset = found.keyOffset;
}

int IndexKit::Delivered(int r, std::uint32_t& record, int& keyOffset) {
    if (r != R::kOk && r != R::kNotFoundNext) {
        // A refused record number is told to the caller, which reports it.
        if (r != R::kRecordLimit) record = 0;
        keyOffset = 0;
    }
    return r;
}

void IndexKit::FillBatch(const IndexCommand& c, IndexTree& tree, const FoundEntry& first,
                         bool unlocked) {
    WalkBatch& batch = batches_[static_cast<std::size_t>(c.fileNo)];
    batch.steps.clear();
    batch.next = 0;
    // Integer keys travel as decimal text, not as their bytes: no batch.
    if (!tree.MayCheckHeaderUnlocked() || tree.Header().keyType == 'I') return;
    batch.steps.reserve(kBatchSteps);  // the steps' node images stay where they are
    batch.fileNo = c.fileNo;
    batch.header = tree.HeaderBytes();
    batch.keyNo = c.keyNo;
    batch.start = std::chrono::steady_clock::now();
    const int keyLength = tree.Header().Geometry().keyLength;
    FoundEntry at = first;
    const auto until = batch.start + kBatchTime;
    // Steps taken without the lock are checked every kStepsChecked steps and
    // at the end (IndexTree::UnlockedReadStands): those taken before a change
    // began are kept, the others dropped.
    std::size_t checked = 0;
    auto stand = [&] {
        if (!unlocked) return true;
        if (tree.UnlockedReadStands()) {
            checked = batch.steps.size();
            return true;
        }
        batch.steps.resize(checked);
        return false;
    };
    while (batch.steps.size() + 1 < kBatchSteps && std::chrono::steady_clock::now() < until) {
        if (batch.steps.size() - checked >= kStepsChecked && !stand()) return;
        // The entry the walk will stand on, as its next command names it.
        const std::uint8_t* key = at.node->data() + at.keyOffset;
        std::string text(reinterpret_cast<const char*>(key), static_cast<std::size_t>(keyLength));
        while (!text.empty() && text.back() == '\0') text.pop_back();
        BatchStep& step = batch.steps.emplace_back();
        step.fromKey.assign(key, key + keyLength);
        step.fromRecord = at.record;
        FoundEntry next;
        step.result = tree.After(c.keyNo, text, at.record, next);
        // A step that met damage, or a change under way, is left to its command.
        if (NoAnswer(step.result)) {
            batch.steps.pop_back();
            break;
        }
        if (next.node) {
            step.node = *next.node;
            step.record = next.record;
            step.keyOffset = next.keyOffset;
        }
        if (step.result != R::kOk) break;
        at = next;
        at.node = &step.node;
    }
    stand();
}

bool IndexKit::NextOfBatch(const IndexCommand& c, IndexTree& tree, int& result,
                           std::uint32_t& record, int& keyOffset) {
    WalkBatch& batch = batches_[static_cast<std::size_t>(c.fileNo)];
    if (batch.next >= batch.steps.size() || c.fileNo != batch.fileNo || c.keyNo != batch.keyNo ||
        std::chrono::steady_clock::now() - batch.start >= kBatchTime)
        return false;
    const BatchStep& step = batch.steps[batch.next];
    // The step asked for is the one taken: from the entry the walk stands on.
    std::array<std::uint8_t, kMaxKeyLength> key{};
    const IndexHeader& h = tree.Header();
    if (c.recordNo != step.fromRecord ||
        EncodeKey(h.keyType, h.Geometry().keyLength, c.keys[0], key.data()) != R::kOk ||
        !std::equal(step.fromKey.begin(), step.fromKey.end(), key.begin()))
        return false;
    // Nobody has changed the index since the batch was taken: the step gives
    // what it would give alone now.
    if (!tree.HeaderStill(batch.header)) return false;
    ++batch.next;
    if (step.result == R::kOk || step.result == R::kNotFoundNext) {
        keyBuffer_ = step.node;
        record = step.record;
        keyOffset = step.keyOffset;
    }
    result = Delivered(step.result, record, keyOffset);
    return true;
}

int IndexKit::KeyLength(int fileNo) const {
    // The number comes straight from the caller and not from a parsed command, so its range is
    // checked before open_ is indexed.
    if (fileNo < 1 || fileNo > kMaxFiles || !open_[fileNo]) return 0;
    return open_[fileNo]->Header().Geometry().keyLength;
}

std::uint32_t IndexKit::HighestRecord(int fileNo) const {
    if (fileNo < 1 || fileNo > kMaxFiles || !open_[fileNo]) return 0;
    return open_[fileNo]->Header().highestRecord;
}

}  // namespace kw::indexkit
