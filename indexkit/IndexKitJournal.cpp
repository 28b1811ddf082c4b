#include "indexkit/IndexKitJournal.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

#include "indexkit/IndexKitFormat.h"
#include "platform/ByteLock.h"
#include "platform/RecordLocks.h"
#include "platform/SharedFiles.h"

namespace kw::indexkit {
using platform::BlockFile;
using platform::Result;
using platform::Status;

namespace {

// The journal is the kit's own file: never written through a link in its place.
constexpr platform::Links kOwnFile = platform::Links::Refuse;
constexpr std::size_t kHeadSize = 32;
constexpr std::size_t kBlockHeadSize = 20;
constexpr std::size_t kStateAt = 4;
constexpr std::size_t kSumAt = 16;
constexpr std::size_t kStackAt = 24;
constexpr std::uint8_t kMadeWithNodes = 4;
constexpr std::uint8_t kMadeWithJournal = 8;
constexpr std::uint8_t kEarlierOnDisk = 16;
constexpr std::uint8_t kUnfinished = 'A';
constexpr std::uint8_t kDone = 'D';
constexpr std::uint8_t kUndone = 'U';  // done: its command was undone after it was marked done
constexpr std::size_t kSequenceAt = 28;
constexpr char kMagic[4] = {'K', 'W', 'J', '2'};
// A journal of the earlier layout: one record at the start, no sequence number.
constexpr char kFirstMagic[4] = {'K', 'W', 'J', '1'};
// The two records of a journal file: a command writes the one its previous
// command did not, so that a record cut short leaves the previous one whole.
constexpr std::uint64_t kSlotSize = 256 * 1024;
// Blocks are compared in pieces of a disk sector: a write cut short by a
// power loss leaves each sector old or new.
constexpr std::size_t kPiece = 512;

void PutLe64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}
std::uint64_t GetLe64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// A fast 64-bit check sum (four lanes of multiply and rotate over 8-byte
// words): it finds a journal whose write was cut short, it is not meant
// against forgery.
std::uint64_t CheckSum(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
    constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
    auto round = [](std::uint64_t h, std::uint64_t w) {
        h ^= w * kPrime2;
        return ((h << 31) | (h >> 33)) * kPrime1;
    };
    // The size goes into two of the seeds, so that runs of zeros of different lengths get
    // different sums.
    std::uint64_t lane[4] = {kPrime1 ^ size, kPrime2, size, ~kPrime1};
    std::size_t i = 0;
    // Whole groups of 32 bytes go through the lanes, the rest byte by byte below: 70 bytes make
    // two groups and 6 single bytes.
    for (; i + 32 <= size; i += 32) {
        std::uint64_t w[4];
        std::memcpy(w, data + i, 32);
        for (int l = 0; l < 4; ++l) lane[l] = round(lane[l], w[l]);
    }
    // Each lane is rotated by a different amount before the XOR; unrotated, two equal lanes would
    // cancel out.
    std::uint64_t h = lane[0] ^ ((lane[1] << 7) | (lane[1] >> 57)) ^
                      ((lane[2] << 13) | (lane[2] >> 51)) ^ ((lane[3] << 29) | (lane[3] >> 35));
    for (; i < size; ++i) h = round(h, data[i]);
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    return h;
}

// The sum over bytes 5-15 of the head, its sequence number (not in the
// earlier layout) and the blocks.
std::uint64_t JournalSum(const std::uint8_t* bytes, std::size_t size, bool sequenced) {
    std::uint64_t head = CheckSum(bytes + 5, kSumAt - 5);
    if (sequenced) head ^= CheckSum(bytes + kSequenceAt, 4) * 0x27D4EB2F165667C5ull;
    return head ^ (CheckSum(bytes + kHeadSize, size - kHeadSize) * 0x165667B19E3779F9ull);
}

void SerializeInto(const JournalImage& image, JournalBytes& out) {
    std::size_t size = kHeadSize;
    for (const JournalBlock& b : image.blocks)
        size += kBlockHeadSize + b.before.size() + b.after.size();
    out.resize(size);
    std::uint8_t* p = out.data();
    std::memset(p, 0, kHeadSize);
    std::memcpy(p, kMagic, 4);
    p[kStateAt] = kUnfinished;
    p[5] = static_cast<std::uint8_t>((image.existed[kNodeFile] ? 0 : 1) |
                                     (image.existed[kHeaderFile] ? 0 : 2) |
                                     (image.madeWithNodes ? kMadeWithNodes : 0) |
                                     (image.madeWithJournal ? kMadeWithJournal : 0) |
                                     (image.earlierOnDisk ? kEarlierOnDisk : 0));
    PutLe32(p + kStackAt, image.stackOnDisk);
    PutLe32(p + kSequenceAt, image.sequence);
    PutLe32(p + 8, static_cast<std::uint32_t>(image.blocks.size()));
    PutLe32(p + 12, static_cast<std::uint32_t>(size - kHeadSize));
    std::size_t at = kHeadSize;
    for (const JournalBlock& b : image.blocks) {
        std::memset(p + at, 0, kBlockHeadSize);
        p[at] = b.file;
        PutLe32(p + at + 4, static_cast<std::uint32_t>(b.before.size()));
        PutLe32(p + at + 8, static_cast<std::uint32_t>(b.after.size()));
        PutLe64(p + at + 12, b.offset);
        at += kBlockHeadSize;
        if (!b.before.empty()) std::memcpy(p + at, b.before.data(), b.before.size());
        at += b.before.size();
        if (!b.after.empty()) std::memcpy(p + at, b.after.data(), b.after.size());
        at += b.after.size();
    }
    PutLe64(p + kSumAt, JournalSum(p, size, true));
}

// The bytes of [offset, offset + size) of a file, cut short at its end.
Result<JournalBytes> ReadRegion(const BlockFile& file, std::uint64_t offset, std::size_t size) {
    JournalBytes bytes(size);
    auto got = file.ReadAt(offset, bytes.data(), size);
    if (!got) return platform::Error{got.message()};
    bytes.resize(*got);
    return bytes;
}

// Past the end of b the piece is empty, which callers read as "no bytes here". With 700 bytes,
// from 512 gives 188 bytes and from 1024 none.
std::string_view Piece(const JournalBytes& b, std::size_t from) {
    if (from >= b.size()) return {};
    return std::string_view(reinterpret_cast<const char*>(b.data()) + from,
                            std::min(kPiece, b.size() - from));
}

std::string FileName(JournalFile f) { return f == kNodeFile ? "node file" : "header file"; }

}  // namespace

JournalBytes SerializeJournal(const JournalImage& image) {
    JournalBytes out;
    SerializeInto(image, out);
    return out;
}

std::optional<JournalImage> ParseJournal(const JournalBytes& bytes) {
    if (bytes.size() < kHeadSize) return std::nullopt;
    const std::uint8_t* p = bytes.data();
    const bool sequenced = std::memcmp(p, kMagic, 4) == 0;
    if (!sequenced && std::memcmp(p, kFirstMagic, 4) != 0) return std::nullopt;
    std::uint32_t count = GetLe32(p + 8);
    std::uint64_t length = GetLe32(p + 12);
    if (length > bytes.size() - kHeadSize) return std::nullopt;
    std::size_t size = kHeadSize + static_cast<std::size_t>(length);
    if (GetLe64(p + kSumAt) != JournalSum(p, size, sequenced)) return std::nullopt;
    JournalImage image;
    image.done = p[kStateAt] == kDone || p[kStateAt] == kUndone;
    image.undone = p[kStateAt] == kUndone;
    image.sequence = sequenced ? GetLe32(p + kSequenceAt) : 0;
    image.existed[kNodeFile] = (p[5] & 1) == 0;
    image.existed[kHeaderFile] = (p[5] & 2) == 0;
    image.madeWithNodes = (p[5] & kMadeWithNodes) != 0;
    image.madeWithJournal = (p[5] & kMadeWithJournal) != 0;
    image.earlierOnDisk = (p[5] & kEarlierOnDisk) != 0;
    image.stackOnDisk = GetLe32(p + kStackAt);
    std::size_t at = kHeadSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (size - at < kBlockHeadSize || p[at] > kHeaderFile) return std::nullopt;
        JournalBlock b;
        b.file = static_cast<JournalFile>(p[at]);
        std::size_t before = GetLe32(p + at + 4), after = GetLe32(p + at + 8);
        b.offset = GetLe64(p + at + 12);
        at += kBlockHeadSize;
        if (size - at < before || size - at - before < after) return std::nullopt;
        b.before.assign(p + at, p + at + before);
        at += before;
        b.after.assign(p + at, p + at + after);
        at += after;
        image.blocks.push_back(std::move(b));
    }
    if (at != size) return std::nullopt;
    return image;
}

std::string JournalMismatch(const JournalImage& image, const IndexFiles& files) {
    for (const JournalBlock& b : image.blocks) {
        if (image.madeWithNodes && b.file == kHeaderFile) continue;
        const BlockFile* file = files.Of(b.file);
        std::size_t length = std::max(b.before.size(), b.after.size());
        std::string where = "the " + FileName(b.file) + "'s bytes " + std::to_string(b.offset) +
                            "-" + std::to_string(b.offset + length);
        if (!file || !file->IsOpen()) {
            if (image.existed[b.file]) return "the " + FileName(b.file) + " is missing";
            continue;  // the interrupted command had not made it yet
        }
        auto now = ReadRegion(*file, b.offset, length);
        if (!now) return where + " cannot be read: " + now.message();
        for (std::size_t from = 0; from < length; from += kPiece) {
            std::string_view current = Piece(*now, from), before = Piece(b.before, from),
                             after = Piece(b.after, from);
            if (current == before || current == after) continue;
            // Where the command ends the file earlier (a create over a longer
            // index), the file is cut there or not yet (the old bytes stay
            // beyond the new image), its start old or new.
            if (after.size() < before.size() &&
                (current.size() == before.size() || current.size() == after.size())) {
                std::string_view start = current.substr(0, after.size());
                if ((start == after || start == before.substr(0, after.size())) &&
                    current.substr(start.size()) ==
                        before.substr(start.size(), current.size() - start.size()))
                    continue;
            }
            // Where the file ended before, the command was making it longer:
            // any start of its new bytes, or zero bytes, will be cut off again.
            bool beyondOldEnd = before.empty();
            bool partOfAfter = after.substr(0, current.size()) == current;
            bool zeros = std::all_of(current.begin(), current.end(), [](char c) { return c == 0; });
            if (beyondOldEnd && (partOfAfter || zeros)) continue;
            return where + " hold neither the old image nor the new one (changed since)";
        }
    }
    return {};
}

bool JournalInPlace(const JournalImage& image, const IndexFiles& files, JournalFile which) {
    for (const JournalBlock& b : image.blocks) {
        if (b.file != which) continue;
        const BlockFile* file = files.Of(b.file);
        if (!file || !file->IsOpen()) return false;
        auto now = ReadRegion(*file, b.offset, b.after.size());
        if (!now || *now != b.after) return false;
    }
    return true;
}

namespace {

// Whether the block holds, in its file, the bytes wanted.
bool Holds(const JournalBlock& b, const JournalBytes& wanted, const IndexFiles& files) {
    const BlockFile* file = files.Of(b.file);
    if (!file || !file->IsOpen()) return false;
    auto now = ReadRegion(*file, b.offset, wanted.size());
    return now && *now == wanted;
}

}  // namespace

bool RedoneInPlace(const std::vector<JournalImage>& redo, const IndexFiles& files) {
    for (std::size_t i = 0; i < redo.size(); ++i) {
        const bool last = i + 1 == redo.size();
        for (const JournalBlock& b : redo[i].blocks) {
            if (b.file == kHeaderFile && !last) continue;
            // A node a later change wrote again holds that change's image.
            bool later = false;
            for (std::size_t j = i + 1; j < redo.size() && !later; ++j)
                for (const JournalBlock& c : redo[j].blocks)
                    later = later || (c.file == b.file && c.offset == b.offset);
            if (!later && !Holds(b, b.after, files)) return false;
        }
    }
    return true;
}

std::vector<JournalImage> ChangesToRedo(const std::vector<JournalImage>& records) {
    std::vector<JournalImage> redo;
    // An undone change put its old images back on the disk.
    if (records.empty() || !records.back().madeWithJournal || records.back().undone) return redo;
    const JournalImage& last = records.back();
    if (records.size() == 2 && !last.earlierOnDisk && records[0].madeWithJournal &&
        !records[0].undone && records[0].sequence + 1 == last.sequence)
        redo.push_back(records[0]);
    redo.push_back(last);
    return redo;
}

bool JournalTouchedFiles(const JournalImage& image, const IndexFiles& files) {
    for (const JournalBlock& b : image.blocks) {
        const BlockFile* file = files.Of(b.file);
        if (!file || !file->IsOpen()) {
            if (image.existed[b.file]) return true;  // a file it had is gone
            continue;
        }
        // The old image, and nothing beyond it where the file was shorter.
        auto now = ReadRegion(*file, b.offset, std::max(b.before.size(), b.after.size()));
        if (!now || *now != b.before) return true;
    }
    return false;
}

namespace {

std::string_view View(const JournalBytes& b) {
    return std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
}

// Writes one image of every block (after or before) and cuts each file at
// the least end an image shorter than the other one names.
Status WriteImages(const JournalImage& image, const IndexFiles& files, bool after) {
    // The new end of each file, unset while no block asks for a cut.
    std::array<std::optional<std::uint64_t>, 2> end;
    for (const JournalBlock& b : image.blocks) {
        BlockFile* file = files.Of(b.file);
        if (!file || !file->IsOpen()) continue;
        const JournalBytes& bytes = after ? b.after : b.before;
        const JournalBytes& other = after ? b.before : b.after;
        if (!bytes.empty()) {
            if (Status s = file->WriteAt(b.offset, View(bytes)); !s) return s;
        }
        // A shorter image means the file ends inside this block. Putting back blocks at 4096 and
        // 5120 that both had no old bytes gives an end of 4096.
        if (bytes.size() < other.size()) {
            std::uint64_t at = b.offset + bytes.size();
            if (!end[b.file] || at < *end[b.file]) end[b.file] = at;
        }
    }
    // Cutting waits until every block is written, because a later write beyond the cut would
    // lengthen the file again. The images and ends are fixed, so a run that failed midway can be
    // repeated with the same result.
    for (JournalFile f : {kNodeFile, kHeaderFile}) {
        BlockFile* file = files.Of(f);
        if (!end[f] || !file || !file->IsOpen()) continue;
        auto size = file->Size();
        if (!size) return size.status();
        if (*size <= *end[f]) continue;
        if (Status s = file->Truncate(*end[f]); !s) return s;
    }
    return Status::Ok();
}

}  // namespace

Status WriteNewImages(const JournalImage& image, const IndexFiles& files) {
    return WriteImages(image, files, true);
}

Status PutBackOldImages(const JournalImage& image, const IndexFiles& files) {
    return WriteImages(image, files, false);
}

Status RemoveMadeFiles(const JournalImage& image, const IndexFiles& files,
                       const std::string& nodePath, const std::string& mapPath) {
    // In the order of the JournalFile values, which index this array.
    const std::string* paths[2] = {&nodePath, &mapPath};
    for (JournalFile f : {kNodeFile, kHeaderFile}) {
        if (image.existed[f]) continue;
        // Closes the caller's own object, so that a later IsOpen test passes over the removed
        // file.
        if (BlockFile* file = files.Of(f)) file->Close();
        if (Status s = BlockFile::Remove(*paths[f]); !s) return s;
    }
    return Status::Ok();
}

// The journal file's lock for one read or write of it, when every access is
// locked; the journal is only read and written under the index lock, so the
// wait is for an inspection (kwidx check) that reads it at the same time.
class Journal::Hold {
  public:
    Hold(Journal& journal, bool shared) : file_(journal.file_) {
        if (!journal.lockEach_ || !file_.IsOpen()) return;
        for (int tries = 0; tries < 2000; ++tries) {
            if (file_.LockByte(platform::kIndexLockByte, shared)) {
                held_ = true;
                return;
            }
            if (errno != EAGAIN && errno != EACCES) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        failed_ = true;
    }
    ~Hold() {
        if (held_) file_.UnlockByte(platform::kIndexLockByte);
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Status Check() const {
        return failed_ ? Status::Fail("Cannot lock the journal " + file_.Path()) : Status::Ok();
    }

  private:
    BlockFile& file_;
    bool held_ = false;
    bool failed_ = false;
};

std::string Journal::PathFor(const std::string& nodePath) {
    return platform::RecordLocks::LockFilePath(nodePath) + ".JNL";
}

void Journal::SetFaults(platform::WriteFaults* faults) {
    // Kept here too, because Adopt replaces file_ and has to hand the faults to the new one.
    faults_ = faults;
    file_.SetFaults(faults);
}

Status Journal::Ready() {
    if (file_.IsOpen()) return Status::Ok();
    std::string folder = std::filesystem::path(path_).parent_path().string();
    Status made = platform::MakeSharedDirectory(folder);
    auto opened = BlockFile::Open(path_, BlockFile::Mode::OpenOrCreate, kOwnFile);
    if (!opened) opened = BlockFile::Open(path_, BlockFile::Mode::ReadOnly, kOwnFile);
    if (!opened) return made ? opened.status() : made;
    Adopt(std::move(*opened));
    return Status::Ok();
}

// Takes the opened journal file (a new one holds no record until the first
// command writes one).
void Journal::Adopt(BlockFile file) {
    file_ = std::move(file);
    lockEach_ = lockAlways_ || file_.CachedPerMachine();
    file_.SetFaults(faults_);
}

bool Journal::OpenIfThere() {
    if (file_.IsOpen()) return true;
    // No journal file could be opened before: another workstation may have made one.
    auto opened = BlockFile::Open(path_, BlockFile::Mode::ReadWrite, kOwnFile);
    if (!opened) opened = BlockFile::Open(path_, BlockFile::Mode::ReadOnly, kOwnFile);
    if (!opened) return false;
    Adopt(std::move(*opened));
    return true;
}

// The heads of both records; the caller holds the journal's lock when every
// access is locked.
Status Journal::ReadHeads() {
    for (std::size_t slot = 0; slot < 2; ++slot) {
        Head& h = heads_[slot];
        h = Head{};
        std::uint8_t head[kHeadSize];
        auto got = file_.ReadAt(slot * kSlotSize, head, sizeof head);
        if (!got) return Status::Fail(got.message());
        if (*got != sizeof head) continue;
        const bool sequenced = std::memcmp(head, kMagic, 4) == 0;
        // The earlier layout has one record only, at the start.
        if (!sequenced && (slot != 0 || std::memcmp(head, kFirstMagic, 4) != 0)) continue;
        h.present = true;
        h.done = head[kStateAt] != kUnfinished;
        h.state = head[kStateAt];
        h.sequenced = sequenced;
        h.sequence = sequenced ? GetLe32(head + kSequenceAt) : 0;
        h.stackOnDisk = GetLe32(head + kStackAt);
        h.madeWithNodes = (head[5] & kMadeWithNodes) != 0;
        h.madeWithJournal = (head[5] & kMadeWithJournal) != 0;
        h.earlierOnDisk = (head[5] & kEarlierOnDisk) != 0;
    }
    return Status::Ok();
}

// The record written last: the later sequence number of the two (numbers
// go round); -1 when there is none.
int Journal::Latest() const {
    if (!heads_[0].present) return heads_[1].present ? 1 : -1;
    if (!heads_[1].present) return 0;
    const auto ahead = static_cast<std::int32_t>(heads_[1].sequence - heads_[0].sequence);
    return ahead > 0 ? 1 : 0;
}

Result<bool> Journal::Unfinished() {
    if (!OpenIfThere()) return false;
    Hold hold(*this, true);
    if (Status locked = hold.Check(); !locked) return platform::Error{locked.message()};
    if (Status s = ReadHeads(); !s) return platform::Error{s.message()};
    const int latest = Latest();
    return latest >= 0 && !heads_[static_cast<std::size_t>(latest)].done;
}

bool Journal::Mark::Done() const { return !present || state != kUnfinished; }

Result<Journal::Mark> Journal::LatestMark() {
    if (!OpenIfThere()) {
        // No journal yet; one that is there but cannot be opened tells nothing.
        if (BlockFile::SurelyMissing(path_)) return Mark{};
        return platform::Error{"Cannot open the journal " + path_};
    }
    Hold hold(*this, true);
    if (Status locked = hold.Check(); !locked) return platform::Error{locked.message()};
    if (Status s = ReadHeads(); !s) return platform::Error{s.message()};
    const int latest = Latest();
    if (latest < 0) return Mark{};
    const Head& h = heads_[static_cast<std::size_t>(latest)];
    return Mark{true, h.sequenced, h.sequence, h.state};
}

Result<std::optional<JournalImage>> Journal::ReadImage() {
    auto records = ReadImages();
    if (!records) return platform::Error{records.message()};
    if (records->empty()) return std::optional<JournalImage>();
    return std::optional<JournalImage>(std::move(records->back()));
}

Result<std::vector<JournalImage>> Journal::ReadImages() {
    std::vector<JournalImage> records;
    if (!OpenIfThere()) return records;
    Hold hold(*this, true);
    if (Status locked = hold.Check(); !locked) return platform::Error{locked.message()};
    if (Status s = ReadHeads(); !s) return platform::Error{s.message()};
    auto size = file_.Size();
    if (!size) return platform::Error{size.message()};
    for (std::uint64_t slot : {0u, 1u}) {
        const std::uint64_t at = slot * kSlotSize;
        if (!heads_[slot].present || at >= *size) continue;
        std::uint8_t head[kHeadSize];
        auto got = file_.ReadAt(at, head, sizeof head);
        if (!got || *got != sizeof head) continue;
        const std::uint64_t length = std::min<std::uint64_t>(GetLe32(head + 12), *size - at);
        auto bytes = ReadRegion(file_, at, static_cast<std::size_t>(kHeadSize + length));
        if (!bytes) return platform::Error{bytes.message()};
        std::optional<JournalImage> image = ParseJournal(*bytes);
        if (image) records.push_back(std::move(*image));
    }
    // The earlier first (sequence numbers go round).
    if (records.size() == 2 &&
        static_cast<std::int32_t>(records[1].sequence - records[0].sequence) < 0)
        std::swap(records[0], records[1]);
    return records;
}

// The record the next Begin writes: the one the latest is not, while the
// latest may be needed (a change made with its journal or its nodes may have
// left writes that only it carries), or while the other one is such a change
// (written over, it never becomes the latest again should the new record be
// cut short); otherwise the start, and a journal stays small.
std::size_t Journal::NextSlot() const {
    const int latest = Latest();
    if (latest < 0) return 0;
    auto needed = [](const Head& h) { return h.present && (h.madeWithNodes || h.madeWithJournal); };
    const auto other = static_cast<std::size_t>(1 - latest);
    if (needed(heads_[static_cast<std::size_t>(latest)]) || needed(heads_[other])) return other;
    return 0;
}

Result<bool> Journal::NextOverwritesUnsyncedNodes() {
    if (Status s = Ready(); !s) return platform::Error{s.message()};
    Hold hold(*this, true);
    if (Status locked = hold.Check(); !locked) return platform::Error{locked.message()};
    if (Status s = ReadHeads(); !s) return platform::Error{s.message()};
    const int latest = Latest();
    const std::size_t next = NextSlot();
    const Head& over = heads_[next];
    if (!over.present || !over.madeWithJournal) return false;
    // The latest record, written after it, says whether its nodes are on the disk.
    return latest < 0 || static_cast<std::size_t>(latest) == next ||
           !heads_[static_cast<std::size_t>(latest)].earlierOnDisk;
}

Status Journal::Begin(JournalImage& image, bool sync) {
    withdrawable_ = false;
    if (Status s = Ready(); !s) return s;
    Hold hold(*this, false);
    if (Status locked = hold.Check(); !locked) return locked;
    if (Status s = ReadHeads(); !s) return s;
    const int latest = Latest();
    image.sequence = latest < 0 ? 1 : heads_[static_cast<std::size_t>(latest)].sequence + 1;
    written_ = NextSlot();
    SerializeInto(image, scratch_);
    std::string_view bytes(reinterpret_cast<const char*>(scratch_.data()), scratch_.size());
    withdrawable_ = true;
    if (Status s = file_.WriteAt(written_ * kSlotSize, bytes); !s) return s;
    heads_[written_] = Head{.present = true,
                            .done = false,
                            .sequence = image.sequence,
                            .stackOnDisk = image.stackOnDisk,
                            .madeWithNodes = image.madeWithNodes,
                            .sequenced = true,
                            .state = kUnfinished,
                            .madeWithJournal = image.madeWithJournal,
                            .earlierOnDisk = image.earlierOnDisk};
    if (sync) return file_.Sync();
    return Status::Ok();
}

Status Journal::WriteEmpty(bool sync) {
    JournalImage empty;
    empty.stackOnDisk = kWholeStackOnDisk;
    // Written once the index files are on the disk (with sync).
    empty.earlierOnDisk = true;
    if (Status s = Begin(empty, false); !s) return s;
    return MarkDone(sync);
}

Status Journal::WriteState(std::size_t slot, std::uint8_t state, bool sync) {
    const char byte = static_cast<char>(state);
    if (Status s = file_.WriteAt(slot * kSlotSize + kStateAt, std::string_view(&byte, 1)); !s)
        return s;
    heads_[slot].done = state != kUnfinished;
    heads_[slot].state = state;
    if (sync) return file_.Sync();
    return Status::Ok();
}

Status Journal::Withdraw() {
    if (!withdrawable_) return Status::Ok();  // Begin wrote nothing
    if (Status s = Ready(); !s) return s;
    Hold hold(*this, false);
    if (Status locked = hold.Check(); !locked) return locked;
    // Without its magic the record is no whole record of any layout.
    const char none[4] = {0, 0, 0, 0};
    if (Status s = file_.WriteAt(written_ * kSlotSize, std::string_view(none, 4)); !s) return s;
    heads_[written_] = Head{};
    withdrawable_ = false;
    return Status::Ok();
}

Status Journal::MarkDone(bool sync) { return MarkEveryRecord(kDone, sync); }

Status Journal::MarkUndone(bool sync) { return MarkEveryRecord(kUndone, sync); }

Status Journal::MarkEveryRecord(std::uint8_t state, bool sync) {
    if (Status s = Ready(); !s) return s;
    Hold hold(*this, false);
    if (Status locked = hold.Check(); !locked) return locked;
    if (Status s = ReadHeads(); !s) return s;
    bool wrote = false;
    for (std::size_t slot = 0; slot < 2; ++slot) {
        if (!heads_[slot].present || heads_[slot].done) continue;
        if (Status s = WriteState(slot, state, false); !s) return s;
        wrote = true;
    }
    if (sync && wrote) return file_.Sync();
    return Status::Ok();
}

Result<std::uint32_t> Journal::StackOnDisk() {
    if (Status s = Ready(); !s) return platform::Error{s.message()};
    Hold hold(*this, true);
    if (Status locked = hold.Check(); !locked) return platform::Error{locked.message()};
    if (Status s = ReadHeads(); !s) return platform::Error{s.message()};
    const int latest = Latest();
    if (latest < 0 || !heads_[static_cast<std::size_t>(latest)].done) return std::uint32_t{0};
    return heads_[static_cast<std::size_t>(latest)].stackOnDisk;
}

Status Journal::MarkWholeStackOnDisk(bool sync) {
    if (Status s = Ready(); !s) return s;
    Hold hold(*this, false);
    if (Status locked = hold.Check(); !locked) return locked;
    if (Status s = ReadHeads(); !s) return s;
    const int latest = Latest();
    if (latest < 0) return Status::Ok();
    std::uint8_t bytes[4];
    PutLe32(bytes, kWholeStackOnDisk);
    const std::uint64_t at = static_cast<std::uint64_t>(latest) * kSlotSize + kStackAt;
    if (Status s = file_.WriteAt(at, std::string_view(reinterpret_cast<char*>(bytes), 4)); !s)
        return s;
    if (sync) return file_.Sync();
    return Status::Ok();
}

Status Journal::MarkUnfinished() {
    if (Status s = Ready(); !s) return s;
    Hold hold(*this, false);
    if (Status locked = hold.Check(); !locked) return locked;
    return WriteState(written_, kUnfinished, false);
}

}  // namespace kw::indexkit
