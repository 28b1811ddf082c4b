#include "bilctr/BuildFile.h"

#include <string>

#include "bilctr/BillingCenterKey.h"
#include "bilctr/BillingCenterLock.h"
#include "bilctr/CustomerWalk.h"
#include "bilctr/NewFilesInPlace.h"
#include "bilctr/PlusPrompt.h"
#include "frame/RunCutShort.h"
#include "platform/ProgramEnd.h"
#include "platform/SharedFiles.h"
#include "screen/BoxStyle.h"
#include "screen/FileErrors.h"
#include "screen/Messages.h"

namespace kw::bilctr {
namespace {

constexpr int kClassLength = 2;

void ShowBuildScreen(screen::Screen& s) {
    s.video.ClearRect(2, 1, 25, 80);
    screen::DrawBox(s, 2, 1, 8, 80, 0);
    screen::PrintAt(s, 4, 3, "This procedure builds an entire file of Billing Center customers");
    screen::PrintAt(s, 5, 3, "whose ACCOUNT REP CODE is set to BT. ");
    screen::PrintAt(s, 6, 3, "Billing Center Customers would then be Posted for Charge Pick-Ups");
    screen::PrintAt(s, 7, 3, "automatically when Charge Class Member orders are Picked Up.");
    screen::PrintAtAttr(
        s, 9, 3, "NOTE: Rebuild this file when ACCOUNT REP CODES of BT get ADDED or CHANGED.", 1);
}

// The new files of a build that did not get through, or of one that was
// killed: the files in use stay as they were.
void DiscardNewFiles(BilctrSession& session) {
    for (const std::string& name :
         {session.NewIndexName(), session.NewMapName(), session.NewDataName()})
        session.ctx.fs.Remove(name);
}

// Removes the new files when the build leaves before they are in place
// (including a run that ends on an error part-way).
class NewFilesGuard {
  public:
    explicit NewFilesGuard(BilctrSession& session) : session_(session) {}
    ~NewFilesGuard() {
        if (!kept_) DiscardNewFiles(session_);
    }
    NewFilesGuard(const NewFilesGuard&) = delete;
    NewFilesGuard& operator=(const NewFilesGuard&) = delete;
    void Keep() { kept_ = true; }

  private:
    BilctrSession& session_;
    bool kept_ = false;
};

// With KW_SYNC=1 the complete new data file goes to the disk before it
// takes the place of the one in use (the kit has done the same for the new
// index and header at each of its commands). A failed sync is a failed write.
void SyncNewDataFile(BilctrSession& session) {
    if (!session.ctx.settings.syncIndexes) return;
    if (!session.ctx.files.Sync(kBillingCenterFileNo))
        screen::EndOnWriteError(session.ctx.screen, session.NewDataName());
}

// A build that failed at any step ends the program (status 2): the run is
// never taken for done. The files in use stay as they were.
[[noreturn]] void EndOnFailedBuild(screen::Screen& s) {
    const std::string message = " * Billing Center File NOT Built - The File In Use Is Kept * ";
    screen::ShowKeyBar(s, message);
    screen::WaitEsc(s);
    throw platform::ProgramEnd{platform::kExitFileError, "Billing Center File NOT Built", {}};
}

}  // namespace

bool BuildStep(BilctrSession& session) {
    screen::Screen& s = session.ctx.screen;
    auto& index = session.data.index;
    auto& vars = index.Vars();
    const data::CustomerRecord& c = session.data.customerState.Customer;
    if (!IsBillingCenter(c)) return true;

    const std::string key = MakeBillingCenterKey(c);
    const std::string classPart = key.substr(0, kClassLength);
    if (key.find('\\') != std::string::npos) {
        // A backslash would split the key into fields of the kit's command.
        screen::ShowKeyBar(s, "* ERROR: Billing Center Customer " + c.Code +
                                  " has a \\ in its CODE or CLASS CODE *");
        screen::WaitEsc(s);
        return true;
    }
    if (data::FindKeyPrefix(index, kBillingCenterFileNo, classPart)) {
        screen::ShowKeyBar(s, "* ERROR: More than 1 Billing Center Customer assigned CLASS CODE=" +
                                  classPart + " *");
        screen::WaitEsc(s);
        return true;
    }
    index.IndexKeyCommand("I", kBillingCenterFileNo, key);
    if (vars.IdxStatus != 0) return false;  // the kit has shown why
    const platform::Status written =
        session.ctx.files.WriteRecord(kBillingCenterFileNo, vars.IdxRecord, key + "\r\n");
    if (!written) screen::EndOnWriteError(s, session.NewDataName());
    return true;
}

void BuildBillingCenterFile(BilctrSession& session) {
    auto& ctx = session.ctx;
    screen::Screen& s = ctx.screen;
    auto& index = session.data.index;
    auto& vars = index.Vars();

    ShowBuildScreen(s);
    if (!ConfirmWithPlus(s, "<Esc>=ABORT BUILD", "Press <+> To Create Billing Center File")) return;
    BillingCenterLock lock(session);
    if (!lock.HoldForBuild()) return;
    screen::ShowKeyBar(s, " Building Billing Center File ...Please Stand By ");
    screen::PrintAt(s, 23, 1, "");

    NewFilesGuard guard(session);
    DiscardNewFiles(session);  // what a killed build may have left
    // The index is made under the kit's lock like every other command.
    vars.IdxCommand = "Y\\2";
    index.CallIndexKit();
    vars.IdxCommand =
        "C\\" + session.NewIndexName() + "\\22\\1\\A\\" + std::to_string(kBillingCenterFileNo);
    index.CallIndexKit();
    if (vars.IdxStatus != 0) {
        // Nothing was made; the kit has shown why.
        index.IndexFileCommand("K", kBillingCenterFileNo);
        EndOnFailedBuild(s);
    }

    const CustomerWalkEnd end = WalkCustomers(session, BillingCenterFiles::New, [&] {
        const CustomerWalkEnd visited =
            VisitCustomers(session, [&](int) { return BuildStep(session); });
        if (visited.outcome == WalkOutcome::Done) SyncNewDataFile(session);
        return visited;
    });
    switch (end.outcome) {
        case WalkOutcome::Done: {
            std::string failed;
            if (!PutNewFilesInPlace(session, failed)) screen::EndOnWriteError(s, failed);
            guard.Keep();
            return;
        }
        case WalkOutcome::DataFileNotOpened:
            if (platform::IsSymbolicLink(ctx.fs.Resolve(session.NewDataName())))
                screen::EndOnRefusedLink(s, session.NewDataName());
            screen::EndOnFileError(s, session.NewDataName());
        case WalkOutcome::CutShort:
            frame::EndRunCutShort(s, "Billing Center Build", end.walk,
                                  "The Billing Center File in use is kept as it was");
        case WalkOutcome::Incomplete:
            EndOnFailedBuild(s);
        case WalkOutcome::NotLocked:
            break;
    }
    screen::ShowKeyBar(s, " * Billing Center File NOT Built - Select BUILD Again * ");
    screen::WaitEsc(s);
}

}  // namespace kw::bilctr
