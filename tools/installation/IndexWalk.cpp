/*
 * Opens one index through the kit, checks it whole and walks its entries in key order by sending
 * the kit text commands. Open() has to succeed before Walk(), since it sets the key length with
 * which each found position is read from the kit's buffer. Each walk gets its own adapter, which
 * keeps the current record and offset between the walking routine's calls, while the kit and the
 * file number are shared with the caller.
 */
#include "tools/installation/IndexWalk.h"

#include <string>

#include "data/KeyOrderWalk.h"
#include "indexkit/IndexKitCheck.h"
#include "indexkit/IndexKitFormat.h"
#include "indexkit/IndexKitResult.h"
#include "platform/BlockFile.h"
#include "platform/RecordLocks.h"

namespace kw::installation {

namespace R = indexkit::IdxResult;
namespace {

// A key as the tools hand it on: its zero bytes left out.
std::string WithoutZeroBytes(std::string key) {
    std::erase(key, '\0');
    return key;
}

}  // namespace

int IndexWalk::Send(std::string command, int& record, int& keyOffset) {
    int result = 0;
    // Both outputs start from 0, so a command that sets neither cannot pass off the position of
    // the one before it.
    record = 0;
    keyOffset = 0;
    kit_.Command(command, result, record, keyOffset);
    return result;
}

int IndexWalk::Open(const std::string& indexDosName) {
    Close();
    int record = 0, offset = 0;
    if (int r = Send("Y\\2", record, offset)) return r;
    int r = Send("O\\" + indexDosName + "\\" + std::to_string(fileNo_), record, offset);
    if (r != R::kOk) return r;
    // Set before the header is read: the kit now holds the file number, so even when a check below
    // fails, Close() or the destructor still sends the "K" command.
    open_ = true;
    auto map = platform::BlockFile::Open(fs_.Resolve(indexkit::MapNameFor(indexDosName)),
                                         platform::BlockFile::Mode::ReadOnly);
    if (!map) return R::kFileMissing;
    std::uint8_t header[indexkit::kHeaderSize] = {};
    auto got = map->ReadAt(0, header, sizeof header);
    if (!got || *got < sizeof header) return R::kReadError;
    keyLength_ = indexkit::IndexHeader::Parse(header).Geometry().keyLength;
    highestRecord_ = static_cast<long>(indexkit::IndexHeader::Parse(header).highestRecord);
    if (keyLength_ < 1 || keyLength_ > indexkit::kMaxKeyLength) return R::kDamaged;
    return CheckWhole(fs_.Resolve(indexDosName), fs_.Resolve(indexkit::MapNameFor(indexDosName)));
}

int IndexWalk::CheckWhole(const std::string& nodePath, const std::string& mapPath) {
    damage_.clear();
    // Under the index lock, as a command: no workstation changes it meanwhile.
    platform::RecordLocks locks;
    if (!locks.LockIndex(nodePath)) return R::kLockFailed;
    const indexkit::IndexCheckReport report = indexkit::CheckIndex(nodePath, mapPath);
    locks.UnlockIndex(nodePath);
    if (report.Sound()) return R::kOk;
    damage_ = report.problems.front();
    return R::kDamaged;
}

void IndexWalk::Close() {
    if (!open_) return;
    int record = 0, offset = 0;
    Send("K\\" + std::to_string(fileNo_), record, offset);
    open_ = false;
}

// The index as the walk sees it: the kit's commands sent straight to it.
class IndexWalk::KitIndex final : public data::WalkedIndex {
  public:
    explicit KitIndex(IndexWalk& walk) : walk_(walk), f_(std::to_string(walk.fileNo_)) {}

    int First(const std::string& keyNo) override { return Send("F\\" + keyNo + "\\" + f_); }
    int FirstFrom(const std::string& keyNo, const std::string& prefix) override {
        return Send("G\\" + keyNo + "\\" + f_ + "\\" + prefix);
    }
    int After(const std::string& keyNo, const data::IndexPosition& from) override {
        // With key number 1, record 250, file number 3 and key ABC this sends A\1\250\3\ABC.
        return Send("A\\" + keyNo + "\\" + std::to_string(from.record) + "\\" + f_ + "\\" +
                    from.key);
    }
    data::IndexPosition Found() override {
        return data::PositionInBuffer(walk_.kit_.KeyBuffer(), static_cast<unsigned>(offset_),
                                      walk_.keyLength_, record_);
    }
    bool FoundBeginsWith(const std::string& prefix) override {
        // The key is cut first and loses its zero bytes after: a stored ABC padded with zeros,
        // tested for the prefix ABCD, comes out as ABC and does not match. An empty prefix matches
        // whatever was found.
        return WithoutZeroBytes(Found().key.substr(0, prefix.size())) == prefix;
    }

  private:
    int Send(const std::string& command) { return walk_.Send(command, record_, offset_); }

    IndexWalk& walk_;
    const std::string f_;
    int record_ = 0;
    int offset_ = 0;
};

int IndexWalk::Walk(int keyNo,
                    const std::function<bool(const std::string& key, int record)>& visit) {
    KitIndex index(*this);
    const data::WalkStatus walked =
        data::WalkEntries(index, std::to_string(keyNo), [&](const data::IndexPosition& at) {
            // Zero bytes are dropped from a copy; the position the walk continues from keeps its
            // key as found.
            return visit(WithoutZeroBytes(at.key), at.record);
        });
    return walked.status;
}

}  // namespace kw::installation
