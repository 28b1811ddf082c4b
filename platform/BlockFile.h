#pragma once
// Byte-addressed access to one file (index nodes, headers, record files read
// in streams, result files). Files are created readable and writable by the
// group, so that the workstations of a group share them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace kw::platform {

class BlockFile {
public:
    enum class Mode { ReadOnly, ReadWrite, Create /* read-write, emptied or made */ };

    BlockFile() = default;
    ~BlockFile();
    BlockFile(BlockFile&& other) noexcept;
    BlockFile& operator=(BlockFile&& other) noexcept;
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    // path is a Linux path (resolve DOS names through DosFileSystem first).
    static Result<BlockFile> Open(const std::string& path, Mode mode);

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    // Reads up to size bytes at offset; the count read (short at the end of the file).
    Result<std::size_t> ReadAt(std::uint64_t offset, void* data, std::size_t size) const;
    // Writes all bytes at offset.
    Status WriteAt(std::uint64_t offset, std::string_view bytes);
    Result<std::uint64_t> Size() const;
    Status Truncate(std::uint64_t size);
    void Close();

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace kw::platform
