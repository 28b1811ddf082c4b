#include "indexkit/IndexKit.h"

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

  private:
    platform::RecordLocks& locks_;
    const std::string& path_;
    bool held_ = false;
};

}  // namespace

IndexKit::IndexKit(platform::DosFileSystem& fs, platform::RecordLocks& locks,
                   IndexKitOptions options)
    : fs_(fs), locks_(locks), options_(options) {}

void IndexKit::Command(std::string& command, int& result, int& recordNo, int& keyOffset) {
    IndexCommand& c = command_;
    std::uint32_t record = 0;
    keyOffset = 0;
    result = ParseIndexCommand(command, c) ? Run(c, record, keyOffset) : R::kBadCommand;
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

int IndexKit::LockIndex(const std::string& nodePath) {
    // Each request waits a short, bounded time; while the lock is refused
    // (another workstation's command holds it), ask again until it is granted.
    // A request that fails in itself (the lock file cannot be made or locked)
    // ends the command.
    // Every command takes it exclusive for now: one that only reads may also
    // put back a journal left unfinished.
    using Outcome = platform::RecordLocks::LockOutcome;
    constexpr auto kKind = platform::RecordLocks::LockKind::Exclusive;
    while (true) {
        switch (locks_.TryLockIndex(nodePath, nullptr, kKind)) {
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
    const std::string mapName = MapNameFor(c.path);
    // The lock lies on the node file: without it there is no index to open.
    // With only the node file there, a create may have been cut short: the
    // lock is taken and the journal put back before the files are opened.
    if (!fs_.Exists(c.path)) return R::kFileMissing;
    const std::string nodePath = fs_.Resolve(c.path);
    const std::string mapPath = fs_.Resolve(mapName);
    IndexTree tree;
    int r = Locked(nodePath, [&] {
        // Under the lock the names are found again: a rebuild that held it
        // may have put a new pair in place, spelled otherwise than the names
        // found before (a header that was away a moment is there again).
        const std::string nodeNow = Shared() ? fs_.Resolve(c.path) : nodePath;
        const std::string mapNow = Shared() ? fs_.Resolve(mapName) : mapPath;
        return IndexTree::Open(nodeNow, mapNow, options_, tree);
    });
    if (r != R::kOk) return r;
    // The lock was taken on the node file found before the wait; a rebuild
    // may have put another in its place meanwhile: the next command's lock
    // is taken on the file that is there now.
    if (Shared()) locks_.ClearFile(nodePath);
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
            if (int locked = LockIndex(nodePath)) return locked;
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
    locks_.ClearFile(open_[fileNo]->NodePath());
    locks_.ClearFile(open_[fileNo]->MapPath());
    open_[fileNo].reset();
}

int IndexKit::OnOpenIndex(const IndexCommand& c, std::uint32_t& record, int& keyOffset) {
    if (!open_[c.fileNo]) return R::kNotOpen;
    const std::string nodePath = open_[c.fileNo]->NodePath();
    LockHold hold(locks_, nodePath);
    if (Shared()) {
        if (int r = LockIndex(nodePath)) return r;
        hold.Held();
        // A rebuild swaps the files under this lock: a command that finds
        // other files at the index's paths opens them before it reads or
        // writes anything, so that nothing lands in the files taken away.
        // (The lock itself is always taken on the node file now at the path.)
        if (open_[c.fileNo]->Replaced()) {
            IndexTree fresh;
            if (int r = IndexTree::Open(nodePath, open_[c.fileNo]->MapPath(), options_, fresh))
                return r;
            open_[c.fileNo] = std::move(fresh);
            ++reopens_;
        }
    }
    IndexTree& tree = *open_[c.fileNo];
    FoundEntry found;
    int r = tree.Begin(Shared());
    if (r == R::kOk) {
        switch (c.letter) {
            case 'F':
                r = tree.First(c.keyNo, found);
                break;
            case 'A':
                r = tree.After(c.keyNo, c.keys[0], c.recordNo, found);
                break;
            case 'G':
                r = tree.Prefix(c.keyNo, c.keys[0], found);
                break;
            case 'S':
                r = tree.Equal(c.keyNo, c.keys[0], found);
                break;
            case 'I':
                r = tree.Insert(c.keys, recordLimit_, record);
                break;
            case 'D':
                r = tree.Delete(c.recordNo, c.keys, c.pushFree);
                if (r == R::kOk) record = c.recordNo;
                break;
            default:
                r = R::kBadCommand;
        }
    }
    if (found.node) {
        keyBuffer_ = *found.node;
        record = found.record;
        keyOffset = found.keyOffset;
    }
    r = tree.Finish(r);
    if (r != R::kOk && r != R::kNotFoundNext) {
        // A refused record number is told to the caller, which reports it.
        if (r != R::kRecordLimit) record = 0;
        keyOffset = 0;
    }
    return r;
}

int IndexKit::KeyLength(int fileNo) const {
    if (fileNo < 1 || fileNo > kMaxFiles || !open_[fileNo]) return 0;
    return open_[fileNo]->Header().Geometry().keyLength;
}

std::uint32_t IndexKit::HighestRecord(int fileNo) const {
    if (fileNo < 1 || fileNo > kMaxFiles || !open_[fileNo]) return 0;
    return open_[fileNo]->Header().highestRecord;
}

}  // namespace kw::indexkit
