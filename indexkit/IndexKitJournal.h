#pragma once
// The journal of an index: what a command needs to undo or to finish its
// change. Before a command changes the node file or the header file, it
// writes the old and the new images of every block it will overwrite into the
// journal (in the lock folder, beside the index's lock file), then changes the
// index in place, then marks the journal done. Whoever finds an unfinished
// journal puts the old images back, but only while every block still holds
// its old image or the image the interrupted command was writing: a change
// made since by someone else is never undone.
//
// A synced change (KW_SYNC=1) is made once its journal is on the disk: the
// journal carries the new image of every block, and whoever finds it (done
// or not) with a block not holding its new image writes them all again
// (bit 3 of byte 5). Its node and header files are not waited for. The
// node file goes to the disk before a record whose nodes may not be there
// yet is written over, so a change waits for the disk once, or twice every
// other change. A record whose bit 4 is clear may follow one whose nodes are
// not on the disk: whoever finishes it finishes that one first (the one
// before it by sequence number, in the other record). Every journal carries
// the header and the part of the free-record stack that may not be on the
// disk yet (from the stack entries the previous journal names as on the
// disk, bytes 24-27), so a power cut loses none of the header file either.
// A record of an earlier version (bit 2) is made once the node file holds
// its new images: whoever finds it so writes the new images of the header
// file as well, whatever the done mark says; else it is put back.
//
// Journal file: two records, at bytes 0 and 262144. After a change made with
// its journal or its nodes, the next command writes the record the previous
// one did not (by their sequence numbers), so that a record cut short (a
// power cut while it was written) leaves the previous command's whole: the
// old index stands, and what the previous command left unsynced is still in
// its record. Other records go at byte 0. A record
// of the earlier layout ("KWJ1", no sequence number) is read at byte 0 only.
// Record: a 32-byte head, then the blocks.
//   0  4  "KWJ2"
//   4  1  'A' unfinished, 'D' done
//   5  1  bit 0: the command makes the node file, bit 1: the header file,
//         bit 2: the command is made once the node file holds its new images,
//         bit 3: the command is made once this record is on the disk,
//         bit 4: the nodes of every earlier record are on the disk
//   6  2  0
//   8  4  number of blocks (little-endian, as every number here)
//  12  4  bytes of the blocks
//  16  8  check sum of bytes 5-15, 28-31 and the blocks
//  24  4  entries of the free-record stack that are on the disk whatever
//         becomes of the header file's later writes (0xFFFFFFFF: the whole
//         stack); not in the check sum, read only from a done journal
//  28  4  sequence number: one more than the previous record's
// Block: file (1: 0 node file, 1 header file), 3 zero bytes, length of the
// old image (4), length of the new image (4), offset in the file (8), the old
// image, the new image. The old image is what the file held there, cut short
// where the file ended; the new image what the command leaves there, cut
// short where the command ends the file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/BlockFile.h"
#include "platform/Result.h"
#include "platform/WriteFaults.h"

namespace kw::indexkit {

using JournalBytes = std::vector<std::uint8_t>;

enum JournalFile : std::uint8_t { kNodeFile = 0, kHeaderFile = 1 };

struct JournalBlock {
    JournalFile file = kNodeFile;
    std::uint64_t offset = 0;
    JournalBytes before;
    JournalBytes after;
};

// Entries of the free-record stack on the disk: all of them.
constexpr std::uint32_t kWholeStackOnDisk = 0xFFFFFFFF;

struct JournalImage {
    // false: the file did not exist before the command (a create makes it).
    std::array<bool, 2> existed{true, true};
    // The command is made once every node-file block holds its new image on
    // the disk (a synced change that does not wait for the header file).
    bool madeWithNodes = false;
    // The command is made once this record is on the disk (a synced change).
    bool madeWithJournal = false;
    // The node blocks of every earlier record were on the disk before this
    // one was written.
    bool earlierOnDisk = false;
    // Stack entries on the disk once this command's journal is (see above).
    std::uint32_t stackOnDisk = 0;
    // Read from a journal: its sequence number, and whether it is marked done.
    std::uint32_t sequence = 0;
    bool done = false;
    bool undone = false;  // marked done after its command was undone
    std::vector<JournalBlock> blocks;
};

JournalBytes SerializeJournal(const JournalImage& image);
// nullopt when the bytes are not a whole journal (a write of it was cut short).
std::optional<JournalImage> ParseJournal(const JournalBytes& bytes);

// The two files of an index, as the journal names them.
struct IndexFiles {
    platform::BlockFile* node = nullptr;
    platform::BlockFile* header = nullptr;
    platform::BlockFile* Of(JournalFile f) const { return f == kNodeFile ? node : header; }
};

// Empty when every block of the image holds, in the files, its old image or
// its new one (or, where the old file ended, any part of the new one or zero
// bytes); else which block does not. Of a change made with its nodes only the
// node-file blocks are judged: after a power cut its header file may hold
// any earlier image, which the journal puts right either way.
std::string JournalMismatch(const JournalImage& image, const IndexFiles& files);
// Whether every block of the image in that file holds its new image.
bool JournalInPlace(const JournalImage& image, const IndexFiles& files, JournalFile which);
// Of changes made with their journals, the earlier first: whether the files
// hold what writing their new images in turn would leave (the node blocks,
// and the header file's blocks of the last; the last carries the whole
// header and every stack entry not yet on the disk).
bool RedoneInPlace(const std::vector<JournalImage>& redo, const IndexFiles& files);
// Of the whole records (earlier first): the changes made with their
// journals that whoever finds them must finish, in that order: the later
// record when it is one, after the record before it when that one's nodes
// may not be on the disk. Empty when the later record is not one.
std::vector<JournalImage> ChangesToRedo(const std::vector<JournalImage>& records);
// Whether some block of the image holds, in the files, anything but its old
// image: false when the command that wrote the journal changed nothing yet.
bool JournalTouchedFiles(const JournalImage& image, const IndexFiles& files);
// Writes every new image, in the order of the blocks, and cuts each file
// where the command ends it.
platform::Status WriteNewImages(const JournalImage& image, const IndexFiles& files);
// Writes every old image back and cuts each file where it ended before.
platform::Status PutBackOldImages(const JournalImage& image, const IndexFiles& files);
// Removes the files the command was making (closed first).
platform::Status RemoveMadeFiles(const JournalImage& image, const IndexFiles& files,
                                 const std::string& nodePath, const std::string& mapPath);

// The journal file of one index.
class Journal {
  public:
    Journal() = default;
    explicit Journal(std::string path) : path_(std::move(path)) {}

    // The journal of the index whose node file is nodePath: in its lock folder.
    static std::string PathFor(const std::string& nodePath);

    const std::string& Path() const { return path_; }
    void SetFaults(platform::WriteFaults* faults);
    // Lock the journal file around every read and write of it, as is done
    // anyway where each machine caches it on its own (a network drive): the
    // lock makes what is read fresh, its release writes back what was written.
    void LockEveryAccess(bool always) { lockAlways_ = always; }

    // Opens the journal file, making it (and the lock folder) when missing;
    // read-only when that is all this workstation may do. Fails when there is
    // no journal file and none can be made.
    platform::Status Ready();
    // Whether the record written last is marked unfinished (a missing
    // journal is not).
    platform::Result<bool> Unfinished();
    // What a workstation reading without the index lock compares at both ends
    // of its read: the latest record's sequence number and state. The same
    // mark at both ends means that no change was written, undone or put back
    // in between (each writes a new record first, or changes the state of
    // the latest). No record at all (no journal yet) is a mark too.
    struct Mark {
        bool present = false;
        bool sequenced = false;  // false: the earlier layout, which has no sequence number
        std::uint32_t sequence = 0;
        std::uint8_t state = 0;
        bool Done() const;
        bool operator==(const Mark&) const = default;
    };
    platform::Result<Mark> LatestMark();
    // The images of the later whole record (done or not), nullopt when
    // neither is whole. A record cut short while it was written is passed
    // over: its command had not changed the index yet.
    platform::Result<std::optional<JournalImage>> ReadImage();
    // The whole records, the earlier first (none, one or two).
    platform::Result<std::vector<JournalImage>> ReadImages();
    // Whether the record the next Begin writes goes over a change made with
    // its journal whose node blocks may not be on the disk yet: the node
    // file must go to the disk first (and the new record says so).
    platform::Result<bool> NextOverwritesUnsyncedNodes();

    // Writes the journal of a command, marked unfinished, into the record
    // the previous command did not write (image's sequence number is set);
    // sync: to the disk.
    platform::Status Begin(JournalImage& image, bool sync);
    // Writes a record of no blocks, done, as the latest: the records before
    // it no longer count (the index files were put on the disk, or are being
    // replaced by other files).
    platform::Status WriteEmpty(bool sync);
    // Takes back the record Begin wrote last, if it wrote any (it no longer
    // counts: the record before it is the latest again), when its command
    // wrote nothing into the index; not synced.
    platform::Status Withdraw();
    // Marks every record done.
    platform::Status MarkDone(bool sync);
    // Marks every record done, its command having been undone: a state of
    // its own, so that a reader that saw the record done before the undo
    // does not take it for the same.
    platform::Status MarkUndone(bool sync);
    // Of a done journal: the stack entries its command left on the disk (0
    // when the journal is not done or not whole, or names none).
    platform::Result<std::uint32_t> StackOnDisk();
    // Records that the whole free-record stack is on the disk (the header
    // file was synced since the journal was written).
    platform::Status MarkWholeStackOnDisk(bool sync);
    // Brings the journal to the disk.
    platform::Status Sync() { return file_.Sync(); }
    // Marks a journal that was marked done unfinished again (its command is
    // being undone after all).
    platform::Status MarkUnfinished();

  private:
    struct Head {
        bool present = false;
        bool done = false;
        std::uint32_t sequence = 0;
        std::uint32_t stackOnDisk = 0;
        bool madeWithNodes = false;
        bool sequenced = false;
        std::uint8_t state = 0;  // the state byte as the file holds it
        bool madeWithJournal = false;
        bool earlierOnDisk = false;
    };
    void Adopt(platform::BlockFile file);
    bool OpenIfThere();
    platform::Status ReadHeads();
    int Latest() const;
    std::size_t NextSlot() const;
    platform::Status WriteState(std::size_t slot, std::uint8_t state, bool sync);
    platform::Status MarkEveryRecord(std::uint8_t state, bool sync);
    class Hold;

    std::string path_;
    platform::BlockFile file_;
    bool lockAlways_ = false;
    bool lockEach_ = false;  // lockAlways_, or the file is cached per machine
    platform::WriteFaults* faults_ = nullptr;
    JournalBytes scratch_;  // the serialized journal, its room kept between commands
    std::array<Head, 2> heads_{};
    std::size_t written_ = 0;    // the record Begin wrote last
    bool withdrawable_ = false;  // Begin wrote (or began to write) it
};

}  // namespace kw::indexkit
