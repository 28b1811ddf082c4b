#include "bilctr/NewFilesInPlace.h"

namespace kw::bilctr {

std::vector<FileStep> NewFilesInPlaceSteps(const BilctrSession& session) {
    using K = FileStep::Kind;
    const std::vector<FileStep> moves = {
        {K::Remove, session.DataName(), ""},
        {K::Remove, session.MapName(), ""},
        {K::Rename, session.NewIndexName(), session.IndexName()},
        {K::Rename, session.NewMapName(), session.MapName()},
        {K::Rename, session.NewDataName(), session.DataName()},
    };
    if (!session.ctx.settings.syncIndexes) return moves;
    std::vector<FileStep> steps;
    for (const FileStep& move : moves) {
        steps.push_back(move);
        // The folder holding the name just removed or given, to the disk.
        steps.push_back({K::SyncFolder, move.kind == K::Rename ? move.to : move.from, ""});
    }
    return steps;
}

bool RunFileStep(const platform::DosFileSystem& fs, const FileStep& step) {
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

bool PutNewFilesInPlace(const BilctrSession& session, std::string& failed) {
    for (const FileStep& step : NewFilesInPlaceSteps(session)) {
        if (!RunFileStep(session.ctx.fs, step)) {
            failed = step.kind == FileStep::Kind::Rename ? step.to : step.from;
            return false;
        }
    }
    return true;
}

}  // namespace kw::bilctr
