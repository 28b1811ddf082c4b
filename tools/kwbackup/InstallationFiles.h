#pragma once
// The files a backup holds: the configuration files the start-up reads
// (Kw1.Mas, Kw2.Mas, KwB1.Mas, KW3.MAS), every file the file table names
// (each data file, and the node and header file of each index), and the
// billing-center files beside the customer file when they have been built.
// Each is kept under its drive letter and its name as the folder spells it;
// what the programs keep beside them (lock folder, journals, .bak files,
// work files) is not.
#include <string>
#include <vector>

#include "tools/installation/Installation.h"

namespace kw::kwbackup {

struct InstallationFile {
    char drive = 'C';
    std::string name;  // the file's name in its folder (as spelled there)
    std::string path;  // the Linux path
    bool present = false;

    // Its name in the archive: "C/KWC1.DAT".
    std::string Member() const { return std::string(1, drive) + "/" + name; }
};

// An index: its node and header file (Linux paths).
struct IndexFiles {
    std::string node, map;
};

struct InstallationFileSet {
    std::vector<InstallationFile> files;  // each path once, in a fixed order
    std::vector<std::string> dataFiles;   // the data files writers lock (Linux paths)
    std::vector<IndexFiles> indexes;      // every index, for its lock and its journal
    std::string billingCenterData;        // Kwc3.Mas's path when it is there, else ""
};

InstallationFileSet FilesOfInstallation(const installation::Installation& inst);

// Whether a drive's folder is the installation folder itself (an unmapped
// drive, or one mapped to that folder): restored, its files go into the
// folder, those of other drives into a folder named after the letter.
bool DriveIsInstallationFolder(const installation::Installation& inst, char drive);

}  // namespace kw::kwbackup
