#pragma once
// Whether a backup archive can be trusted: its members against the manifest,
// then the installation they make, written into a temporary folder, checked
// as kwcheck checks one.
#include <string>
#include <vector>

#include "tools/kwbackup/BackupContents.h"

namespace kw::kwbackup {

enum class Verdict { Sound, Unsound, Unreadable };

struct Verification {
    Verdict verdict = Verdict::Unreadable;
    std::string unreadable;      // why the archive cannot be read
    kwcheck::Findings findings;  // what is wrong in it
    std::vector<ArchiveMember> members;
    BackupContents contents;  // points into members
};

// check: the installation checked too (after the sums), in a temporary folder.
Verification VerifyArchive(const std::string& path, bool check = true);

// One line per finding, the member or file named first.
std::string FindingLines(const kwcheck::Findings& findings);

}  // namespace kw::kwbackup
