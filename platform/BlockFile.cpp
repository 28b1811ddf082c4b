#include "platform/BlockFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/SharedFiles.h"

namespace kw::platform {

BlockFile::~BlockFile() { Close(); }

BlockFile::BlockFile(BlockFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

BlockFile& BlockFile::operator=(BlockFile&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

Result<BlockFile> BlockFile::Open(const std::string& path, Mode mode) {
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
    }
    if (path.empty()) return Error{"Cannot open a file without a name"};
    int fd = OpenShared(path, flags);
    if (fd < 0) return Error{"Cannot open " + path + ": " + std::strerror(errno)};
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return Error{"Cannot open " + path + ": it is a directory"};
    }
    BlockFile file;
    file.fd_ = fd;
    file.path_ = path;
    return file;
}

Result<std::size_t> BlockFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
    if (fd_ < 0) return Error{"Read from a closed file"};
    auto* bytes = static_cast<char*>(data);
    std::size_t got = 0;
    while (got < size) {
        ssize_t n = ::pread(fd_, bytes + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error{"Cannot read " + path_ + ": " + std::strerror(errno)};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

Status BlockFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (fd_ < 0) return Status::Fail("Write to a closed file");
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Status::Fail("Cannot write " + path_ + ": " + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
    return Status::Ok();
}

Result<std::uint64_t> BlockFile::Size() const {
    struct stat info {};
    if (fd_ < 0 || fstat(fd_, &info) != 0) return Error{"Cannot tell the size of " + path_};
    return static_cast<std::uint64_t>(info.st_size);
}

Status BlockFile::Truncate(std::uint64_t size) {
    if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        return Status::Fail("Cannot truncate " + path_ + ": " + std::strerror(errno));
    }
    return Status::Ok();
}

void BlockFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace kw::platform
