#pragma once
// Requests to the network shell: the connection number, the release of files
// from the workstation's log, the file-size update and logical-record locks.
// Results: 0 when the request succeeded, 1 otherwise (UpdateFileSize: 0).
#include <functional>
#include <optional>
#include <string>

#include "platform/DosFileSystem.h"
#include "platform/FileSet.h"
#include "platform/RecordLocks.h"
#include "screen/Video.h"

namespace kw::data {

class Network {
public:
    // station: the connection number the shell reports (KW_STATION); none reads as 00.
    Network(std::optional<int> station, platform::DosFileSystem& fs, platform::FileSet& files,
            platform::RecordLocks& locks, screen::Video& video);

    // Connection numbers above 99 read as "99", so they are never taken for a
    // station in 1-20.
    void GetStationNumber(std::string& s) const;
    // Rewrites p into the 14-character form "D:NAME    .EXT"; a bad name ends the program.
    void MakeFcbName(std::string& p) const;
    // The 16-character lock name of record n of open file f (without the length
    // byte); "" when f is not open.
    std::string LogicalRecordName(int fileNo, long recordNo) const;

    int ClearFile(const std::string& dosPath);
    int UpdateFileSize(int fileNo);
    int LogRecord(int fileNo, long recordNo);
    int LockRecordSet(int value);
    int ClearRecord(int fileNo, long recordNo);

    platform::RecordLocks& Locks() { return locks_; }

private:
    std::optional<int> station_;
    platform::DosFileSystem& fs_;
    platform::FileSet& files_;
    platform::RecordLocks& locks_;
    screen::Video& video_;
};

// The record write protocol around one write: log lock record n of file f,
// lock the set, write, clear the record. The write goes ahead even when the
// lock is refused (the locks are advisory); the result is the write's.
platform::Status RunLockedWrite(Network& net, int fileNo, long lockRecordNo,
                                const std::function<platform::Status()>& write);

// The record write protocol for record recordNo of file f under lock record lockRecordNo.
platform::Status WriteLockedRecord(Network& net, platform::FileSet& files, int fileNo,
                                   long lockRecordNo, long recordNo, const std::string& bytes);

}  // namespace kw::data
