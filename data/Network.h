#pragma once
// Requests to the network shell: the connection number, the release of files
// from the workstation's log, the file-size update and logical-record locks.
// Results: 0 when the request succeeded, 1 otherwise (UpdateFileSize: 0).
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

    void GetStationNumber(std::string& s) const;
    // Rewrites p into the 14-character form "D:NAME    .EXT"; a bad name ends the program.
    void MakeFcbName(std::string& p) const;
    // The 16-character lock name of record n of open file f (without the length byte).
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

// The record write protocol: log, lock the set, write, clear.
platform::Status WriteLockedRecord(Network& net, platform::FileSet& files, int fileNo,
                                   long lockRecordNo, long recordNo, const std::string& bytes);

}  // namespace kw::data
