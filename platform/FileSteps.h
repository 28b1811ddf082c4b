#pragma once
// New files put in place of files in use, one remove or rename at a time,
// for the writers that replace a set of files that belong together (a build,
// a rebuild). The caller orders the moves so that wherever they stop (a
// killed process, a failed step) the folder holds the old set, the new set,
// or a set that reads as none.
//
// With sync the same must hold after a power loss. Of the removes and renames
// made since the folder last went to the disk a power loss may keep any, in
// any order, so the folder goes to the disk after each move: a power loss
// then keeps the moves up to some point, as a killed process does. The new
// files' contents must be on the disk before the first move (the caller's
// job: the index kit with sync brings its files there at every command).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/DosFileSystem.h"

namespace kw::platform {

struct FileStep {
    enum class Kind { Remove, Rename, SyncFolder } kind;
    std::string from;  // the file removed, or renamed, or whose folder is synced
    std::string to;    // the name it is renamed to
};

// The moves in their order, with sync each followed by a sync of the folder
// that holds the name just removed or given.
std::vector<FileStep> WithFolderSyncs(const std::vector<FileStep>& moves, bool sync);

// One step; a file to remove that is not there is no failure.
bool RunFileStep(const DosFileSystem& fs, const FileStep& step);

// How far a run of the steps came.
struct FileStepsRun {
    std::size_t done = 0;  // steps carried out
    std::string failed;    // the file of the step that failed; empty when all were done
    bool Ok() const { return failed.empty(); }
};

// The steps in order, up to the first that fails.
FileStepsRun RunFileSteps(const DosFileSystem& fs, const std::vector<FileStep>& steps);

}  // namespace kw::platform
