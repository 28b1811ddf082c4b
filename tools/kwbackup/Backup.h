#pragma once
// Taking a backup of an installation: every lock that writers respect taken
// at once, each file read into memory, the locks given back, then the
// archive and its manifest written.
#include <chrono>
#include <string>

#include "platform/Result.h"
#include "tools/installation/Installation.h"

namespace kw::kwbackup {

struct BackupFacts {
    int files = 0;
    unsigned long long bytes = 0;           // of the files
    unsigned long long archiveBytes = 0;    // of the archive
    std::chrono::microseconds lockWait{0};  // from the first request to all locks had
    std::chrono::microseconds lockHeld{0};  // the longest a writer can have waited for the copy
    std::vector<std::string> missing;       // files the installation names but does not hold
};

// patience: how long the locks are waited for before the backup gives up.
platform::Result<BackupFacts> TakeBackup(const installation::Installation& inst,
                                         const std::string& archivePath,
                                         std::chrono::milliseconds patience);

// The archive's name when none is given: kw-backup-YYYYMMDD-HHMMSS and the suffix.
std::string DefaultArchiveName();

}  // namespace kw::kwbackup
