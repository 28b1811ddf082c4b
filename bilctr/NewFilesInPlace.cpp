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
    // The files are swapped under the index lock of the files in use, as the
    // kit's commands run: a workstation's next command on them finds the
    // new files whole and opens them (the data file with them).
    platform::RecordLocks& locks = session.ctx.locks;
    const std::string index = session.ctx.fs.Resolve(session.IndexName());
    for (;;) {
        const auto outcome = locks.TryLockIndex(index);
        if (outcome == platform::RecordLocks::LockOutcome::Granted) break;
        if (outcome == platform::RecordLocks::LockOutcome::Failed) {
            failed = session.IndexName();
            return false;
        }
    }
    const platform::FileStepsRun run =
        platform::RunFileSteps(session.ctx.fs, NewFilesInPlaceSteps(session));
    locks.UnlockIndex(index);
    failed = run.failed;
    return run.Ok();
}

}  // namespace kw::bilctr
