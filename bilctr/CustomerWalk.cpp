/*
 * Runs a piece of work between opening and closing the customer file and the billing-center index
 * and data file. WalkCustomers does the opening and closing, and its work callback can call
 * VisitCustomers to step through the customer index. Both report through CustomerWalkEnd, so the
 * outcome of the visit can pass unchanged through the outer call. The session's file numbers and
 * kit variables are shared by all of it.
 */
#include "bilctr/CustomerWalk.h"

#include <string>

#include "bilctr/BillingCenterLock.h"

namespace kw::bilctr {

// The caller passes the data file's name because a build works on the new name and other walks on
// the one in use.
void CloseBillingCenterFiles(BilctrSession& session, const std::string& dataName) {
    session.ctx.files.Close(kBillingCenterFileNo);
    session.data.index.IndexFileCommand("K", kBillingCenterFileNo);
    session.ctx.network.ClearFile(dataName);
}

CustomerWalkEnd WalkCustomers(BilctrSession& session, BillingCenterFiles which,
                              const std::function<CustomerWalkEnd()>& work) {
    auto& ctx = session.ctx;
    auto& index = session.data.index;
    auto& vars = index.Vars();
    const bool build = which == BillingCenterFiles::New;
    const std::string indexName =
        build ? session.NewIndexName() : session.BillingCenterDrive + "KwC3.Idx";
    const std::string dataName = build ? session.NewDataName() : session.DataName();

    BillingCenterLock shared(session);
    // A build skips this because its caller already holds the lock. Returning here is safe for the
    // files, as nothing has been opened yet.
    if (!build && !shared.HoldShared()) return {WalkOutcome::NotLocked, {}};

    session.data.customerState.CustomerFileNo = kCustomerFileNo;
    // The build only reads the customers; the zeroing rewrites them.
    session.data.customers.OpenCustomerFile(build ? data::DataAccess::Read
                                                  : data::DataAccess::Update);
    ctx.network.UpdateFileSize(kCustomerFileNo);

    vars.IdxCommand = "O\\" + indexName + "\\" + std::to_string(kBillingCenterFileNo);
    index.CallIndexKit();
    // Only a build can turn this false. Without a data file in use, the other walk still runs its
    // work, on the index and the customers.
    bool dataOpen = true;
    if (build) {
        dataOpen = ctx.files
                       .Open(kBillingCenterFileNo, dataName, platform::FileMode::Random,
                             kBillingCenterRecordLength, platform::Links::Refuse)
                       .ok();
    } else if (ctx.fs.Exists(dataName)) {
        // Opening it to read never creates a file that was never built.
        ctx.files.Open(kBillingCenterFileNo, dataName, platform::FileMode::RandomRead,
                       kBillingCenterRecordLength);
    }
    // Open files stay as they are when a build puts new ones in their place.
    shared.Release();

    // This outcome stands only if the work is skipped; otherwise the work's own result replaces
    // it.
    CustomerWalkEnd end{WalkOutcome::DataFileNotOpened, {}};
    if (dataOpen) end = work();

    // Reached whether or not the work ran, so a data file that failed to open still gets its index
    // and the customer file closed.
    CloseBillingCenterFiles(session, dataName);
    index.IndexFileCommand("K", kCustomerFileNo);
    ctx.files.Close(kCustomerFileNo);
    // The customer entry's paths are prepared again just before DataPath is used, so the release
    // names the customer file.
    data::PrepareFileNames(ctx.shared.FileTable, data::kCustomerFileEntry, session.data.paths);
    ctx.network.ClearFile(session.data.paths.DataPath);
    return end;
}

CustomerWalkEnd VisitCustomers(BilctrSession& session,
                               const std::function<bool(int record)>& step) {
    // Records that the step itself ended the walk, which is tested before the walk's own result.
    // If the second of three customers fails its step, the third is not read and the outcome is
    // Incomplete, not Done.
    bool stopped = false;
    const data::WalkEnd walk = data::WalkIndex(session.data.index, kCustomerFileNo, "1",
                                               [&](const data::IndexPosition& at) {
                                                   // The step takes its customer from the session's
                                                   // working copy, so the record must be read before it
                                                   // runs.
                                                   session.data.customers.ReadCustomer(at.record);
                                                   if (step(at.record)) return true;
                                                   stopped = true;
                                                   return false;
                                               });
    if (stopped) return {WalkOutcome::Incomplete, {}};
    // The walk's end is handed on here because the caller needs it to report why the index
    // stopped.
    if (walk.CutShort()) return {WalkOutcome::CutShort, walk};
    return {WalkOutcome::Done, {}};
}

}  // namespace kw::bilctr
