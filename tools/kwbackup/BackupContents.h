#pragma once
// What is inside a backup and whether it can be trusted: the members against
// the manifest (the layout, plain files only, each size and SHA-256), the
// files written out into a folder as an installation, and that installation
// checked as kwcheck checks one.
#include <string>
#include <vector>

#include "platform/Result.h"
#include "platform/Settings.h"
#include "tools/kwbackup/Archive.h"
#include "tools/kwbackup/Manifest.h"
#include "tools/kwcheck/Findings.h"

namespace kw::kwbackup {

struct BackupContents {
    Manifest manifest;
    std::vector<const ArchiveMember*> files;  // the members the manifest lists, in its order
};

// The manifest and the files of an archive's members. Every fault is a
// finding naming the member: a member that is not a plain file (a link, a
// folder), a name outside the layout (an absolute path, "..", a folder that
// is no drive letter), a file the manifest does not list or lists and is
// missing, a size or a sum that is not the manifest's.
BackupContents ReadContents(const std::vector<ArchiveMember>& members, kwcheck::Findings& findings);

// The folder a drive's files go into under an installation folder: the
// folder itself for a drive that was the installation folder, else the
// folder named by its letter.
std::string DriveFolder(const Manifest& manifest, const std::string& folder, char drive);

// The settings that run the installation written into folder: each drive
// with a folder of its own mapped to it.
platform::Settings SettingsFor(const Manifest& manifest, const std::string& folder);

// Writes the files into folder (which is empty): made new, never through a
// link, group-readable and -writable like everything the programs make;
// sync: each file and folder to the disk. A stop signal ends it between
// two files.
platform::Status WriteFiles(const BackupContents& contents, const std::string& folder, bool sync);

// Removes what WriteFiles wrote into folder (a restore cut short).
void RemoveFiles(const BackupContents& contents, const std::string& folder);

// The installation in folder checked as kwcheck checks one.
void CheckInstallation(const Manifest& manifest, const std::string& folder,
                       kwcheck::Findings& findings);

}  // namespace kw::kwbackup
