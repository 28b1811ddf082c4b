#pragma once
// DOS names on Linux: "X:NAME.EXT" is NAME.EXT in the directory that drive X
// stands for (KW_DRIVE_X, else the current directory); names are matched
// case-insensitively, new files take the spelling the program uses.
#include <map>
#include <string>
#include <string_view>

#include "platform/DirectoryNames.h"
#include "platform/Settings.h"

namespace kw::platform {

class DosFileSystem {
public:
    // drives: letter (upper case) -> directory; workingDir: the current directory.
    DosFileSystem(std::map<char, std::string> drives, std::string workingDir);
    explicit DosFileSystem(const Settings& settings);  // the process's current directory

    // The current drive: C unless a mapped drive is the working directory.
    char CurrentDrive() const { return currentDrive_; }
    void SelectDrive(char letter);
    // The directory of a drive letter.
    std::string DriveDirectory(char letter) const;
    // The Linux path of a DOS name: an existing file of any case, else the name as spelled.
    std::string Resolve(std::string_view dosName) const;
    bool Exists(std::string_view dosName) const;
    bool Remove(std::string_view dosName) const;
    // Renames a file in one step, replacing the target (found in any case).
    bool Rename(std::string_view from, std::string_view to) const;
    // Brings the folder that holds a DOS name to the disk: the removes and
    // renames made in it so far outlast a power loss.
    bool SyncFolderOf(std::string_view dosName) const;
    // The letter of the first drive from C upwards (mapped drives, and the
    // current directory's drive) holding a file of that name, '?' when none does.
    char FindFileDrive(std::string_view dosName) const;
    std::string WorkingDirectory() const { return workingDir_; }
    // How many times a folder was read to match a name.
    int FolderReads() const { return listings_.Reads(); }

private:
    std::map<char, std::string> drives_;
    std::string workingDir_;
    char currentDrive_ = 'C';
    // What the folders hold, read once for the run and again only on a miss.
    mutable DirectoryListings listings_;
};

}  // namespace kw::platform
