/*
 * Expands a list of removes and renames with folder syncs and carries the steps out through
 * DosFileSystem, stopping at the first failure without undoing earlier steps.
 */
#include "platform/FileSteps.h"

namespace kw::platform {

std::vector<FileStep> WithFolderSyncs(const std::vector<FileStep>& moves, bool sync) {
    if (!sync) return moves;
    std::vector<FileStep> steps;
    for (const FileStep& move : moves) {
        steps.push_back(move);
        // Three moves become six steps. After a rename the folder of the new name is synced, not
        // that of the old one.
        steps.push_back({FileStep::Kind::SyncFolder,
                         move.kind == FileStep::Kind::Rename ? move.to : move.from, ""});
    }
    return steps;
}

bool RunFileStep(const DosFileSystem& fs, const FileStep& step) {
    switch (step.kind) {
        case FileStep::Kind::Remove:
            return !fs.Exists(step.from) || fs.Remove(step.from);
        case FileStep::Kind::Rename:
            return fs.Rename(step.from, step.to);
        case FileStep::Kind::SyncFolder:
            return fs.SyncFolderOf(step.from);
    }
    return false;
}

FileStepsRun RunFileSteps(const DosFileSystem& fs, const std::vector<FileStep>& steps) {
    FileStepsRun run;
    for (const FileStep& step : steps) {
        if (!RunFileStep(fs, step)) {
            run.failed = step.kind == FileStep::Kind::Rename ? step.to : step.from;
            return run;
        }
        // Syncs are counted as well, so after a failure done is also the index of the failed step:
        // 2 when the third fails.
        ++run.done;
    }
    return run;
}

}  // namespace kw::platform
