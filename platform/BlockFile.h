#pragma once
// Byte-addressed access to one file (index nodes, headers, record files read
// in streams, result files). Files are created readable and writable by the
// group, so that the workstations of a group share them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "platform/SharedFiles.h"
#include "platform/WriteFaults.h"

namespace kw::platform {

class BlockFile {
  public:
    enum class Mode {
        ReadOnly,
        ReadWrite,
        Create,        // read-write, emptied or made
        OpenOrCreate,  // read-write, made (group-readable and -writable) when missing, never
                       // emptied
    };

    BlockFile() = default;
    ~BlockFile();
    BlockFile(BlockFile&& other) noexcept;
    BlockFile& operator=(BlockFile&& other) noexcept;
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    // path is a Linux path (resolve DOS names through DosFileSystem first).
    // Links::Refuse: a symbolic link at path is refused (see SharedFiles.h).
    static Result<BlockFile> Open(const std::string& path, Mode mode, Links links = Links::Follow);

    // Whether a file (or anything) of that path exists.
    static bool Exists(const std::string& path);
    // Whether nothing at all stands at path (not even a link, nor a file this
    // account may not see): the path or a folder on it is not there.
    static bool SurelyMissing(const std::string& path);
    // Removes the file; a file already gone is no failure.
    static Status Remove(const std::string& path);
    // Brings the folder holding path (its list of names) to the disk.
    static Status SyncFolderOf(const std::string& path);

    bool IsOpen() const { return fd_ >= 0; }
    // Whether the file at path is the one open here (same device and inode):
    // false once another file was put in its place (or it is gone).
    bool IsFileAt(const std::string& path) const;
    // Opened for writing (every mode but ReadOnly).
    bool Writable() const { return fd_ >= 0 && writable_; }
    const std::string& Path() const { return path_; }
    // Reads up to size bytes at offset; the count read (short at the end of the file).
    Result<std::size_t> ReadAt(std::uint64_t offset, void* data, std::size_t size) const;
    // Writes all bytes at offset.
    Status WriteAt(std::uint64_t offset, std::string_view bytes);
    Result<std::uint64_t> Size() const;
    Status Truncate(std::uint64_t size);
    // Brings the file's data to the disk (fdatasync).
    Status Sync();
    // A lock on one byte of this open file (see ByteLock.h), exclusive or
    // shared; a file opened read-only can only be locked shared. Never waits:
    // false when another open file holds the byte (errno EAGAIN or EACCES) or
    // the request fails.
    bool LockByte(long byte, bool shared);
    void UnlockByte(long byte);
    // Whether each machine caches this file on its own (see FileCache.h).
    bool CachedPerMachine() const;
    void Close();

    // Tests only: every later write of this file is counted by faults, which
    // may fail it or stop the process there (see WriteFaults.h). Kept across moves.
    void SetFaults(WriteFaults* faults) { faults_ = faults; }

  private:
    // What an armed fault makes of a write: nullopt to go on with it.
    std::optional<Status> Fault(std::string_view bytes, std::uint64_t offset);

    int fd_ = -1;
    bool writable_ = false;
    std::string path_;
    WriteFaults* faults_ = nullptr;
};

}  // namespace kw::platform
