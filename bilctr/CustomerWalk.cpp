#include "bilctr/CustomerWalk.h"

#include <string>

#include "indexkit/IndexKitResult.h"

namespace kw::bilctr {
namespace {

constexpr int kCustomerCodeLength = 10;

// The results with which a walk of an index ends normally: after the last
// entry, or no entry at all.
bool EndOfIndex(int status) {
    return status == indexkit::IdxResult::kEndOfKey ||
           status == indexkit::IdxResult::kNotFoundEnd ||
           status == indexkit::IdxResult::kEmptyIndex;
}

}  // namespace

void CloseBillingCenterFiles(BilctrSession& session) {
    session.ctx.files.Close(kBillingCenterFileNo);
    session.data.index.IndexFileCommand("K", kBillingCenterFileNo);
    session.ctx.network.ClearFile(session.DataName());
}

WalkOutcome WalkCustomers(BilctrSession& session, BillingCenterData data,
                          const std::function<bool()>& work) {
    auto& ctx = session.ctx;
    auto& index = session.data.index;
    auto& vars = index.Vars();

    session.data.customerState.CustomerFileNo = kCustomerFileNo;
    // The build only reads the customers; the zeroing rewrites them.
    session.data.customers.OpenCustomerFile(
        data == BillingCenterData::Write ? data::DataAccess::Read : data::DataAccess::Update);
    ctx.network.UpdateFileSize(kCustomerFileNo);

    vars.IdxCommand =
        "O\\" + session.BillingCenterDrive + "KwC3.Idx\\" + std::to_string(kBillingCenterFileNo);
    index.CallIndexKit();
    bool dataOpen = true;
    if (data == BillingCenterData::Write) {
        dataOpen = ctx.files
                       .Open(kBillingCenterFileNo, session.DataName(), platform::FileMode::Random,
                             kBillingCenterRecordLength)
                       .ok();
    } else if (ctx.fs.Exists(session.DataName())) {
        // Opening it to read never creates a file that was never built.
        ctx.files.Open(kBillingCenterFileNo, session.DataName(), platform::FileMode::RandomRead,
                       kBillingCenterRecordLength);
    }

    WalkOutcome outcome = WalkOutcome::DataFileNotOpened;
    if (dataOpen) outcome = work() ? WalkOutcome::Done : WalkOutcome::Incomplete;

    CloseBillingCenterFiles(session);
    index.IndexFileCommand("K", kCustomerFileNo);
    ctx.files.Close(kCustomerFileNo);
    data::PrepareFileNames(ctx.shared.FileTable, data::kCustomerFileEntry, session.data.paths);
    ctx.network.ClearFile(session.data.paths.DataPath);
    return outcome;
}

bool VisitCustomers(BilctrSession& session, const std::function<bool(int record)>& step) {
    auto& index = session.data.index;
    auto& vars = index.Vars();
    index.IndexPathCommand("F", "1", std::to_string(kCustomerFileNo));
    while (vars.IdxStatus == 0) {
        const int record = vars.IdxRecord;
        session.data.customers.ReadCustomer(record);
        int start = 1;
        index.GetFoundKey(start, kCustomerCodeLength);
        const std::string key = vars.IdxKey;
        if (!step(record)) return false;
        vars.IdxKeyNo = "1";
        vars.IdxRecord = record;
        index.IndexStepCommand("A", kCustomerFileNo, key);
    }
    return EndOfIndex(vars.IdxStatus);
}

}  // namespace kw::bilctr
