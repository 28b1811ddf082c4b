/*
 * Makes the ordered list of removes and renames that swaps a finished build in, runs it, and hands
 * back the outcome with the name in failed.
 */
#include "bilctr/NewFilesInPlace.h"

namespace kw::bilctr {

std::vector<platform::FileStep> NewFilesInPlaceSteps(const BilctrSession& session) {
    using K = platform::FileStep::Kind;
    return platform::WithFolderSyncs(
        {
            {K::Remove, session.DataName(), ""},
            {K::Remove, session.MapName(), ""},
            {K::Rename, session.NewIndexName(), session.IndexName()},
            {K::Rename, session.NewMapName(), session.MapName()},
            {K::Rename, session.NewDataName(), session.DataName()},
        },
        session.ctx.settings.syncIndexes);
}

bool PutNewFilesInPlace(const BilctrSession& session, std::string& failed) {
    const platform::FileStepsRun run =
        platform::RunFileSteps(session.ctx.fs, NewFilesInPlaceSteps(session));
    // Assigned after a good run too, so nothing the caller left there survives.
    failed = run.failed;
    return run.Ok();
}

}  // namespace kw::bilctr
