/*
 * Does positioned reads and writes, truncation, syncing and byte locks on one file through a
 * descriptor the object owns. Open makes the object, a move hands the descriptor on, and Close or
 * the destructor ends it; an fd_ of -1 marks a closed file, on which reads, writes and syncs fail.
 * Writes, truncations and syncs first ask the attached WriteFaults, if there is one, and report to
 * it once they have succeeded.
 */
#include "platform/BlockFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/ByteLock.h"
#include "platform/FileCache.h"
#include "platform/FileSync.h"
#include "platform/SharedFiles.h"

namespace kw::platform {

BlockFile::~BlockFile() { Close(); }

// The source is left with -1, so its destructor closes nothing and the descriptor keeps a single
// owner.
BlockFile::BlockFile(BlockFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      writable_(other.writable_),
      path_(std::move(other.path_)),
      faults_(std::exchange(other.faults_, nullptr)) {}

BlockFile& BlockFile::operator=(BlockFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed first, or its descriptor would leak; without the self
        // check this would close the very file to be kept.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        writable_ = other.writable_;
        path_ = std::move(other.path_);
        faults_ = std::exchange(other.faults_, nullptr);
    }
    return *this;
}

Result<BlockFile> BlockFile::Open(const std::string& path, Mode mode, Links links) {
    int flags = O_CLOEXEC;
    switch (mode) {
        case Mode::ReadOnly:
            flags |= O_RDONLY;
            break;
        case Mode::ReadWrite:
            flags |= O_RDWR;
            break;
        case Mode::Create:
            flags |= O_RDWR | O_CREAT | O_TRUNC;
            break;
        case Mode::OpenOrCreate:
            flags |= O_RDWR | O_CREAT;
            break;
    }
    if (path.empty()) return Error{"Cannot open a file without a name"};
    int fd = OpenShared(path, flags, 0664, links);
    // ELOOP also arises from too many links among the folders of the path, so the path itself is
    // checked before the link is blamed.
    if (fd < 0 && links == Links::Refuse && errno == ELOOP && IsSymbolicLink(path))
        return Error{LinkRefusal(path)};
    if (fd < 0) return Error{"Cannot open " + path + ": " + std::strerror(errno)};
    struct stat info {};
    // Linux opens a directory read-only without complaint, and only a later read would fail. No
    // BlockFile owns fd yet, so it is closed by hand here.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return Error{"Cannot open " + path + ": it is a directory"};
    }
    BlockFile file;
    file.fd_ = fd;
    file.writable_ = mode != Mode::ReadOnly;
    file.path_ = path;
    return file;
}

Result<std::size_t> BlockFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
    if (fd_ < 0) return Error{"Read from a closed file"};
    auto* bytes = static_cast<char*>(data);
    std::size_t got = 0;
    // pread may give less than asked. For 1024 bytes at 2048, a first 600 leave 424 to read at
    // 2648; if the file ends there, the result is 600 and no error.
    while (got < size) {
        ssize_t n = ::pread(fd_, bytes + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error{"Cannot read " + path_ + ": " + std::strerror(errno)};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// A returned Status is the operation's final result: the caller hands it on and does not touch the
// file itself.
std::optional<Status> BlockFile::Fault(std::string_view bytes, std::uint64_t offset) {
    if (!faults_) return std::nullopt;
    return faults_->Apply(bytes, path_, [&](std::string_view half) {
        // The half goes to the disk past the seam, uncounted.
        WriteFaults* faults = std::exchange(faults_, nullptr);
        // With faults_ null, the nested WriteAt goes straight to the file instead of coming back
        // here; the pointer is restored afterwards so that later writes are counted again.
        Status written = WriteAt(offset, half);
        faults_ = faults;
        return written;
    });
}

Status BlockFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (fd_ < 0) return Status::Fail("Write to a closed file");
    // Asked once before the loop, so one WriteAt counts as one write however many pwrite calls it
    // takes.
    if (auto fault = Fault(bytes, offset)) return *fault;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Status::Fail("Cannot write " + path_ + ": " + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
    if (faults_) faults_->Saw(WriteFaults::FileEvent::Kind::Write, path_, offset, bytes);
    return Status::Ok();
}

// Inode numbers are unique only within one device, hence both are compared. stat follows links, so
// a link to the open file counts as that file. False also comes back when either file cannot be
// examined.
bool BlockFile::IsFileAt(const std::string& path) const {
    struct stat open {};
    struct stat named {};
    if (fd_ < 0 || ::fstat(fd_, &open) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

Result<std::uint64_t> BlockFile::Size() const {
    struct stat info {};
    if (fd_ < 0 || fstat(fd_, &info) != 0) return Error{"Cannot tell the size of " + path_};
    return static_cast<std::uint64_t>(info.st_size);
}

Status BlockFile::Truncate(std::uint64_t size) {
    if (fd_ >= 0) {
        if (auto fault = Fault({}, 0)) return *fault;
    }
    if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        return Status::Fail("Cannot truncate " + path_ + ": " + std::strerror(errno));
    }
    if (faults_) faults_->Saw(WriteFaults::FileEvent::Kind::Truncate, path_, size, {});
    return Status::Ok();
}

// access follows links, so a link whose target is gone counts as not existing here, while
// SurelyMissing sees the link itself.
bool BlockFile::Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool BlockFile::SurelyMissing(const std::string& path) {
    struct stat st {};
    // Only these two errors prove absence; a refused permission, for one, gives false.
    return ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

Status BlockFile::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return Status::Fail("Cannot remove " + path + ": " + std::strerror(errno));
    return Status::Ok();
}

// A file's own sync need not save its name in the folder, so a new or renamed file needs this too.
// "a/b" syncs "a", "/b" syncs "/", and "b" syncs ".".
Status BlockFile::SyncFolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Status::Fail("Cannot open the folder " + folder + ": " + std::strerror(errno));
    int synced = ::fsync(fd);
    // Kept before close, which may overwrite errno.
    int error = errno;
    ::close(fd);
    if (synced != 0)
        return Status::Fail("Cannot sync the folder " + folder + ": " + std::strerror(error));
    return Status::Ok();
}

Status BlockFile::Sync() {
    if (fd_ < 0) return Status::Fail("Sync of a closed file");
    if (auto fault = Fault({}, 0)) return *fault;
    Status synced = SyncFileData(fd_, path_);
    if (synced && faults_) faults_->Saw(WriteFaults::FileEvent::Kind::Sync, path_, 0, {});
    return synced;
}

bool BlockFile::LockByte(long byte, bool shared) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    // Linux refuses a write lock on a descriptor not open for writing, so a read-only file gets a
    // shared one even when an exclusive one was asked for.
    return SetByteLock(fd_, byte, shared || !writable_ ? F_RDLCK : F_WRLCK);
}

void BlockFile::UnlockByte(long byte) {
    if (fd_ >= 0) SetByteLock(fd_, byte, F_UNLCK);
}

bool BlockFile::CachedPerMachine() const { return fd_ >= 0 && platform::CachedPerMachine(fd_); }

void BlockFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second Close harmless: the number may by then belong to another file.
    fd_ = -1;
}

}  // namespace kw::platform
