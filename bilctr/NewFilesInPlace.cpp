#include "bilctr/NewFilesInPlace.h"

namespace kw::bilctr {

std::vector<FileStep> NewFilesInPlaceSteps(const BilctrSession& session) {
    using K = FileStep::Kind;
    return {
        {K::Remove, session.DataName(), ""},
        {K::Remove, session.MapName(), ""},
        {K::Rename, session.NewIndexName(), session.IndexName()},
        {K::Rename, session.NewMapName(), session.MapName()},
        {K::Rename, session.NewDataName(), session.DataName()},
    };
}

bool RunFileStep(const platform::DosFileSystem& fs, const FileStep& step) {
    if (step.kind == FileStep::Kind::Remove) return !fs.Exists(step.from) || fs.Remove(step.from);
    return fs.Rename(step.from, step.to);
}

bool PutNewFilesInPlace(const BilctrSession& session, std::string& failed) {
    for (const FileStep& step : NewFilesInPlaceSteps(session)) {
        if (!RunFileStep(session.ctx.fs, step)) {
            failed = step.kind == FileStep::Kind::Remove ? step.from : step.to;
            return false;
        }
    }
    return true;
}

}  // namespace kw::bilctr
