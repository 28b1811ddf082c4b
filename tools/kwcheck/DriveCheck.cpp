/*
 * Finds the folders that hold the file table's data files and indexes, looks up the mount each one
 * is on, and adds a finding for each mount option that keeps locks on one machine. The mounts are
 * handed in by the caller, so nothing here reads the system's mount table.
 */
#include "tools/kwcheck/DriveCheck.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace kw::kwcheck {
namespace {

constexpr int kFileTableEntries = 20;

// The folders of the data files and indexes of the file table that exist.
std::vector<std::string> TableFolders(const installation::Installation& inst) {
    // Kept in the order first met, each folder once, so a mount option is reported once per folder
    // and not once per file.
    std::vector<std::string> folders;
    for (int entry = 1; entry <= kFileTableEntries; ++entry) {
        if (!inst.InUse(entry)) continue;
        const data::FilePaths paths = inst.Paths(entry);
        for (const std::string& name : {paths.DataPath, paths.IndexPath}) {
            if (name.empty()) continue;
            const std::string path = inst.Resolve(name);
            if (path.empty()) continue;
            std::error_code error;
            // The canonical form follows symbolic links, so two spellings of one folder compare
            // equal. It fails for a folder that does not exist, which is then skipped.
            auto folder =
                std::filesystem::canonical(std::filesystem::path(path).parent_path(), error);
            if (error) continue;
            if (std::find(folders.begin(), folders.end(), folder.string()) == folders.end())
                folders.push_back(folder.string());
        }
    }
    return folders;
}

}  // namespace

void CheckDrives(const installation::Installation& inst, const std::vector<platform::Mount>& mounts,
                 Findings& findings) {
    for (const std::string& folder : TableFolders(inst)) {
        auto mount = platform::MountHolding(mounts, folder);
        // A folder no mount is found for gives neither a finding nor a checked line.
        if (!mount) continue;
        findings.checked.push_back(folder + ": " + mount->type + " (" + mount->source + ")");
        for (const std::string& option : platform::LocalLockOptions(*mount)) {
            findings.Add(folder, "is on a " + mount->type + " drive mounted with " + option +
                                     ": its locks hold on this machine only, so workstations "
                                     "on other machines can change the same records at once "
                                     "(mount " +
                                     mount->mountPoint + " without " + option + ")");
        }
    }
}

}  // namespace kw::kwcheck
