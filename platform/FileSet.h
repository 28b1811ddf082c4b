#pragma once
// Numbered files: up to 20 open at once, each a record file (record n at byte
// (n - 1) x length) or a sequential file read whole or written in order.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/DosFileSystem.h"
#include "platform/Result.h"
#include "platform/SharedFiles.h"
#include "platform/WriteFaults.h"

namespace kw::platform {

enum class FileMode {
    Input,       // sequential reading (the file must exist)
    Output,      // sequential writing, the file emptied first
    Append,      // sequential writing at the end
    Random,      // record file, read and write (created when missing)
    RandomRead,  // record file, reading only (the file must exist)
    Update,      // record file, read and write (the file must exist)
};

constexpr int kMaxOpenFiles = 20;

class FileSet {
  public:
    explicit FileSet(const DosFileSystem& fs);
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Opens a DOS name under a file number; recordLength for the record modes.
    // Links::Refuse: a symbolic link in the file's place is refused (the
    // files a program makes for itself, see SharedFiles.h).
    Status Open(int fileNo, std::string_view dosName, FileMode mode, int recordLength = 128,
                Links links = Links::Follow);
    void Close(int fileNo);
    void CloseAll();
    bool IsOpen(int fileNo) const;
    // The DOS name a file was opened under and its Linux path.
    std::string DosName(int fileNo) const;
    std::string Path(int fileNo) const;

    // Record files: record n (from 1). Reading beyond the end is an error.
    Result<std::string> ReadRecord(int fileNo, long recordNo);
    // Records first to first + count - 1 in one read: fewer when the file
    // ends before them (none from beyond its end), a last record cut short
    // filled up with NUL bytes as ReadRecord does.
    Result<std::string> ReadRecords(int fileNo, long first, long count);
    // Writes record n; a shorter text is padded with blanks to the record length.
    Status WriteRecord(int fileNo, long recordNo, std::string_view bytes);
    // The number of whole records the file holds now.
    long RecordCount(int fileNo) const;
    // The same, waited for while it is below `wanted`, for at most `patience`:
    // a station handed a record number by the index writes that record just
    // after, so a file short for a moment is not short. The count at the end.
    long RecordCountReaching(int fileNo, long wanted,
                             std::chrono::milliseconds patience = kRecordWritePatience) const;
    static constexpr std::chrono::milliseconds kRecordWritePatience{2000};

    // Sequential files: the whole content (Input), or bytes written in order (Output/Append).
    Result<std::string> ReadAll(int fileNo);
    Status Write(int fileNo, std::string_view bytes);

    // Record files read or written in place whose path now holds another
    // file (a rebuild or build put a new one there) are opened anew, in
    // the same mode, at that path. A file that cannot be opened stays as it was.
    void FollowReplacedFiles();

    // Brings what was written to a file to the disk (fdatasync), so that it
    // outlasts a power loss; the test seam counts it as a write.
    Status Sync(int fileNo);

    // Tests only: every later record or sequential write, and every sync, of
    // any file of the set is counted by faults, which may fail it or stop the
    // process there (see WriteFaults.h).
    void SetFaults(WriteFaults* faults) { faults_ = faults; }

  private:
    struct OpenFile;
    const DosFileSystem& fs_;
    WriteFaults* faults_ = nullptr;
    std::map<int, std::unique_ptr<OpenFile>> open_;
};

}  // namespace kw::platform
