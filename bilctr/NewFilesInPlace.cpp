#include "bilctr/NewFilesInPlace.h"

#include "indexkit/IndexKitRecovery.h"
#include "indexkit/IndexKitReplacedMark.h"
#include "platform/BlockFile.h"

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
    // The lock lies on the node file itself: the new one is locked too
    // before it is renamed into place, so that a command that finds it there
    // waits until every new file is in place.
    platform::RecordLocks& locks = session.ctx.locks;
    const std::string index = session.ctx.fs.Resolve(session.IndexName());
    const std::string newIndex = session.ctx.fs.Resolve(session.NewIndexName());
    auto lock = [&](const std::string& path) {
        for (;;) {
            const auto outcome = locks.TryLockIndex(path);
            if (outcome == platform::RecordLocks::LockOutcome::Granted) return true;
            if (outcome == platform::RecordLocks::LockOutcome::Failed) return false;
        }
    };
    // A first build has no files in use: nothing has them open to lock.
    const bool inUse = platform::BlockFile::Exists(index);
    if (inUse && !lock(index)) {
        failed = session.IndexName();
        return false;
    }
    if (!lock(newIndex)) {
        if (inUse) locks.UnlockIndex(index);
        failed = session.NewIndexName();
        return false;
    }
    // The workstations holding the files in use learn of the swap from their
    // header at their next command; a swap that did not start clears it.
    const std::string map = session.ctx.fs.Resolve(session.MapName());
    // No record of the journal of the files in use is ever applied to the
    // new ones put in their place (the journal is named by the index).
    if (inUse) {
        if (auto s = indexkit::ForgetJournal(index, map, session.ctx.settings.syncIndexes); !s) {
            locks.UnlockIndex(newIndex);
            locks.UnlockIndex(index);
            failed = session.IndexName();
            return false;
        }
    }
    const bool marked = inUse && indexkit::MarkReplaced(map, true);
    const platform::FileStepsRun run =
        platform::RunFileSteps(session.ctx.fs, NewFilesInPlaceSteps(session));
    if (marked && run.done == 0) (void)indexkit::MarkReplaced(map, false);
    locks.UnlockIndex(newIndex);
    if (inUse) locks.UnlockIndex(index);
    failed = run.failed;
    return run.Ok();
}

}  // namespace kw::bilctr
