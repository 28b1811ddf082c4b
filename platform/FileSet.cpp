/*
 * Keeps a table of open files by file number and does record and stream I/O on their descriptors.
 * Open turns a DOS name into a path, opens it with the flags of the mode and stores the entry;
 * later reads and writes look the number up and refuse it when the mode does not fit. Records are
 * read and written at computed offsets, while Output and Append write on from the descriptor's own
 * position. The entry owns its descriptor, so erasing it closes the file. When faults_ is set,
 * record writes, stream writes and syncs consult it first, and a fault it returns ends the call.
 */
#include "platform/FileSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/FileSync.h"
#include "platform/SharedFiles.h"

namespace kw::platform {
namespace {

// Open demands a positive record length for these modes, which the offset and division arithmetic
// of ReadRecords relies on.
bool IsRecordMode(FileMode mode) {
    return mode == FileMode::Random || mode == FileMode::RandomRead || mode == FileMode::Update;
}

// Reads errno, so call it before any other system call can change the value.
std::string SystemError() { return std::strerror(errno); }

// After a record write that stopped part-way: the bytes already written go
// back to what they were (they lie below the point where the disk refused,
// so they can be written again) and a file that grew gets its old size.
void PutBack(int fd, const std::string& previous, ssize_t had, std::size_t done, off_t offset,
             off_t oldSize) {
    // had is -1 when the earlier read failed and short when the record crossed the end of the
    // file, so only bytes that were both read before and overwritten are restored. With had 50 and
    // done 80, 50 bytes are written back; the other 30 lay past the old end and go with the
    // truncation.
    const std::size_t old = std::min(done, static_cast<std::size_t>(std::max<ssize_t>(had, 0)));
    if (old > 0 && ::pwrite(fd, previous.data(), old, offset) != static_cast<ssize_t>(old))
        return;  // the disk takes nothing now: nothing more can be put back
    if (offset + static_cast<off_t>(done) > oldSize && ::ftruncate(fd, oldSize) != 0) return;
}

Status WriteFully(int fd, std::string_view bytes, const std::string& name) {
    // write may take only part of the bytes, so the rest is offered again. A result of 0 counts as
    // failure, which keeps the loop from spinning; bytes written before a failure stay in the
    // file.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Status::Fail("Cannot write " + name + ": " + SystemError());
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Status::Ok();
}

}  // namespace

struct FileSet::OpenFile {
    int fd = -1;
    FileMode mode = FileMode::Input;
    // Stays 0 for the stream modes, which makes RecordCount answer 0 for them.
    int recordLength = 0;
    std::string dosName;
    std::string path;

    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

FileSet::FileSet(const DosFileSystem& fs) : fs_(fs) {}

FileSet::~FileSet() { CloseAll(); }

Status FileSet::Open(int fileNo, std::string_view dosName, FileMode mode, int recordLength,
                     Links links) {
    std::string name(dosName);
    // The checks down to the empty path come before the open because Output truncates as it opens:
    // a call they refuse leaves the file's content alone.
    if (open_.count(fileNo) != 0) {
        return Status::Fail("File number " + std::to_string(fileNo) + " is already open");
    }
    if (static_cast<int>(open_.size()) >= kMaxOpenFiles) {
        return Status::Fail("Too many files open for " + name);
    }
    if (IsRecordMode(mode) && recordLength <= 0) {
        return Status::Fail("Bad record length for " + name);
    }
    std::string path = fs_.Resolve(dosName);
    if (path.empty()) return Status::Fail("Cannot open " + name + ": no such file");

    int flags = O_CLOEXEC;
    // Input, RandomRead and Update need an existing file; Output, Append and Random create a
    // missing one, and Output also empties one that is there.
    switch (mode) {
        case FileMode::Input:
            flags |= O_RDONLY;
            break;
        case FileMode::Output:
            flags |= O_WRONLY | O_CREAT | O_TRUNC;
            break;
        case FileMode::Append:
            // O_APPEND moves to the current end of the file at each write, even when another
            // process has made it longer since.
            flags |= O_WRONLY | O_CREAT | O_APPEND;
            break;
        case FileMode::Random:
            flags |= O_RDWR | O_CREAT;
            break;
        case FileMode::RandomRead:
            flags |= O_RDONLY;
            break;
        case FileMode::Update:
            flags |= O_RDWR;
            break;
    }
    int fd = OpenShared(path, flags, 0664, links);
    // ELOOP can also come from a loop among the folders of the path, so the path itself must be a
    // link before the message blames one.
    if (fd < 0 && links == Links::Refuse && errno == ELOOP && IsSymbolicLink(path))
        return Status::Fail(LinkRefusal(name));
    if (fd < 0) return Status::Fail("Cannot open " + name + ": " + SystemError());
    struct stat info {};
    // Linux lets a directory be opened read-only, so the open alone does not refuse it. No
    // OpenFile owns the descriptor yet, hence the close by hand.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return Status::Fail("Cannot open " + name + ": it is a directory");
    }

    auto file = std::make_unique<OpenFile>();
    file->fd = fd;
    file->mode = mode;
    file->recordLength = IsRecordMode(mode) ? recordLength : 0;
    file->dosName = name;
    file->path = path;
    open_[fileNo] = std::move(file);
    return Status::Ok();
}

// Destroying the entry closes the descriptor; a number that is not open is ignored.
void FileSet::Close(int fileNo) { open_.erase(fileNo); }

void FileSet::CloseAll() { open_.clear(); }

bool FileSet::IsOpen(int fileNo) const { return open_.count(fileNo) != 0; }

std::string FileSet::DosName(int fileNo) const {
    auto it = open_.find(fileNo);
    return it == open_.end() ? std::string() : it->second->dosName;
}

std::string FileSet::Path(int fileNo) const {
    auto it = open_.find(fileNo);
    return it == open_.end() ? std::string() : it->second->path;
}

Result<std::string> FileSet::ReadRecord(int fileNo, long recordNo) {
    auto records = ReadRecords(fileNo, recordNo, 1);
    // ReadRecords reports a start at or past the end as an empty result, which for a single record
    // is an error. A record cut short by the end still succeeds.
    if (records && records->empty()) {
        return Error{"Record " + std::to_string(recordNo) + " is beyond the end of " +
                     open_.at(fileNo)->dosName};
    }
    return records;
}

// Returns whole records joined together, fewer than count when the file ends first and none when
// count is 0 or negative. With 128-byte records in a 300-byte file, first 2 and count 5 read 172
// bytes from offset 128; that rounds up to 2 records, 256 bytes, the last 84 of them NUL.
Result<std::string> FileSet::ReadRecords(int fileNo, long first, long count) {
    auto it = open_.find(fileNo);
    if (it == open_.end() || !IsRecordMode(it->second->mode)) {
        return Error{"File number " + std::to_string(fileNo) + " is not open as a record file"};
    }
    OpenFile& file = *it->second;
    if (first < 1)
        return Error{"Bad record number " + std::to_string(first) + " in " + file.dosName};
    const std::size_t length = static_cast<std::size_t>(file.recordLength);
    // The NUL fill is what pads a last record cut short, since the final resize only shrinks the
    // string.
    std::string records(static_cast<std::size_t>(std::max(count, 0L)) * length, '\0');
    off_t offset = static_cast<off_t>(first - 1) * file.recordLength;
    std::size_t got = 0;
    while (got < records.size()) {
        ssize_t n = ::pread(file.fd, records.data() + got, records.size() - got,
                            offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error{"Cannot read " + file.dosName + ": " + SystemError()};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Records that start at or after the end of the file are not there; the
    // rest of a last record cut short reads as NUL bytes.
    records.resize((got + length - 1) / length * length);
    return records;
}

// Replaces the whole record: shorter bytes are padded with spaces, so 10 bytes in a 128-byte
// record are followed by 118 spaces, and longer ones are refused before anything is written.
Status FileSet::WriteRecord(int fileNo, long recordNo, std::string_view bytes) {
    auto it = open_.find(fileNo);
    if (it == open_.end() ||
        (it->second->mode != FileMode::Random && it->second->mode != FileMode::Update)) {
        return Status::Fail("File number " + std::to_string(fileNo) +
                            " is not open for writing records");
    }
    OpenFile& file = *it->second;
    if (recordNo < 1)
        return Status::Fail("Bad record number " + std::to_string(recordNo) + " in " +
                            file.dosName);
    if (bytes.size() > static_cast<std::size_t>(file.recordLength)) {
        return Status::Fail("Record " + std::to_string(recordNo) +
                            " is longer than the records of " + file.dosName);
    }
    std::string record(bytes);
    record.resize(static_cast<std::size_t>(file.recordLength), ' ');
    off_t offset = static_cast<off_t>(recordNo - 1) * file.recordLength;
    // What the record holds now: a write that fails part-way (a full disk)
    // puts it back, so no record is left half new and half old.
    struct stat before {};
    // PutBack needs the old size to cut off what a failed write added, so without it nothing is
    // written.
    if (::fstat(file.fd, &before) != 0)
        return Status::Fail("Cannot write " + file.dosName + ": " + SystemError());
    std::string previous(record.size(), '\0');
    const ssize_t had = ::pread(file.fd, previous.data(), previous.size(), offset);
    std::size_t done = 0;
    if (faults_) {
        // The callback notes in done how much it wrote, so that a fault returned after a partial
        // write can be undone like a real failure.
        auto fault = faults_->Apply(record, file.dosName, [&](std::string_view half) {
            const ssize_t n = ::pwrite(file.fd, half.data(), half.size(), offset);
            if (n > 0) done = static_cast<std::size_t>(n);
            return n == static_cast<ssize_t>(half.size())
                       ? Status::Ok()
                       : Status::Fail("Cannot write " + file.dosName + ": " + SystemError());
        });
        if (fault) {
            if (done > 0) PutBack(file.fd, previous, had, done, offset, before.st_size);
            return *fault;
        }
    }
    while (done < record.size()) {
        ssize_t n = ::pwrite(file.fd, record.data() + done, record.size() - done,
                             offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The message is built before PutBack, whose own system calls may change errno.
            const std::string failure = "Cannot write " + file.dosName + ": " + SystemError();
            if (done > 0) PutBack(file.fd, previous, had, done, offset, before.st_size);
            return Status::Fail(failure);
        }
        done += static_cast<std::size_t>(n);
    }
    return Status::Ok();
}

// A file renamed over the path leaves the open descriptor on the old inode; this moves record
// files to the one the path names now. Stream files keep their descriptor.
void FileSet::FollowReplacedFiles() {
    for (auto& [fileNo, file] : open_) {
        if (!IsRecordMode(file->mode)) continue;
        struct stat open {};
        struct stat named {};
        if (::fstat(file->fd, &open) != 0 || ::stat(file->path.c_str(), &named) != 0) continue;
        // Both are compared because inode numbers are unique only within one device.
        if (open.st_dev == named.st_dev && open.st_ino == named.st_ino) continue;
        // Without O_CREAT, a file that vanishes after the stat is not made anew. The old
        // descriptor is closed only once the new one is open, so a failure leaves the entry
        // usable.
        const int flags = O_CLOEXEC | (file->mode == FileMode::RandomRead ? O_RDONLY : O_RDWR);
        const int fd = ::open(file->path.c_str(), flags);
        if (fd < 0) continue;
        ::close(file->fd);
        file->fd = fd;
    }
}

// Counts complete records only: 300 bytes of 128-byte records give 2, though ReadRecords would
// return a padded third. A failed fstat also gives 0, just like an empty file.
long FileSet::RecordCount(int fileNo) const {
    auto it = open_.find(fileNo);
    if (it == open_.end() || it->second->recordLength <= 0) return 0;
    struct stat info {};
    if (fstat(it->second->fd, &info) != 0) return 0;
    return static_cast<long>(info.st_size / it->second->recordLength);
}

// Blocks the calling thread, counting again about every 5 ms. The result may be below wanted when
// patience runs out, or above it; even with no patience one count is made.
long FileSet::RecordCountReaching(int fileNo, long wanted,
                                  std::chrono::milliseconds patience) const {
    const auto until = std::chrono::steady_clock::now() + patience;
    long held = RecordCount(fileNo);
    while (held < wanted && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        held = RecordCount(fileNo);
    }
    return held;
}

// Reads from offset 0 without moving the descriptor's position, so a repeated call gives the
// content from the start again.
Result<std::string> FileSet::ReadAll(int fileNo) {
    auto it = open_.find(fileNo);
    if (it == open_.end() || it->second->mode != FileMode::Input) {
        return Error{"File number " + std::to_string(fileNo) + " is not open for input"};
    }
    OpenFile& file = *it->second;
    std::string content;
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        ssize_t n = ::pread(file.fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error{"Cannot read " + file.dosName + ": " + SystemError()};
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
    return content;
}

// Unlike WriteRecord, a failure part-way is not undone: the bytes already written remain.
Status FileSet::Write(int fileNo, std::string_view bytes) {
    auto it = open_.find(fileNo);
    if (it == open_.end() ||
        (it->second->mode != FileMode::Output && it->second->mode != FileMode::Append)) {
        return Status::Fail("File number " + std::to_string(fileNo) + " is not open for output");
    }
    const OpenFile& file = *it->second;
    if (faults_) {
        auto fault = faults_->Apply(bytes, file.dosName, [&](std::string_view half) {
            return WriteFully(file.fd, half, file.dosName);
        });
        if (fault) return *fault;
    }
    return WriteFully(file.fd, bytes, file.dosName);
}

// Works for a file open in any mode. The fault hook gets no bytes and a callback that writes
// nothing, so a fault can be reported here without touching the file.
Status FileSet::Sync(int fileNo) {
    auto it = open_.find(fileNo);
    if (it == open_.end())
        return Status::Fail("File number " + std::to_string(fileNo) + " is not open");
    const OpenFile& file = *it->second;
    if (faults_) {
        if (auto fault =
                faults_->Apply({}, file.dosName, [](std::string_view) { return Status::Ok(); }))
            return *fault;
    }
    return SyncFileData(file.fd, file.dosName);
}

}  // namespace kw::platform
