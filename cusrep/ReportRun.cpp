#include "cusrep/ReportRun.h"

#include "base/DecimalReal.h"
#include "cusrep/CustomerReport.h"
#include "cusrep/FieldTables.h"
#include "cusrep/LabelPrinter.h"
#include "cusrep/ReportText.h"
#include "cusrep/SelectedCustomers.h"
#include "data/TicketFile.h"
#include "frame/PrinterFailure.h"
#include "frame/RunCutShort.h"
#include "platform/SharedFiles.h"
#include "platform/WorkFile.h"
#include "screen/FileErrors.h"
#include "screen/Messages.h"
#include "sortkit/SortKit.h"

namespace kw::cusrep {
namespace {

constexpr int kTicketFileEntry = 2;
constexpr int kResultRecordLength = 2;
constexpr int kSortKeySlots = 10;
constexpr int kSortConditionSlots = 4;
constexpr int kYtdSalesGreaterRow = 10;
constexpr int kYtdSalesLessRow = 11;

// The value of an include condition as the sort kit compares it: the Ytd
// Sales rows hold the field's own 4-byte number form, the others the text.
std::string ConditionValue(const IncludeCondition& condition) {
    // The option is kept as digits, so it is turned into a number before it is matched with the
    // two Ytd Sales rows.
    const long row = data::NumericValueOf(condition.option);
    if (row != kYtdSalesGreaterRow && row != kYtdSalesLessRow) return condition.value;
    const auto bytes = base::DecimalReal::FromText(condition.value).ToRecord();
    return std::string(bytes.begin(), bytes.end());
}

// A sort-kit outcome that leaves nothing to print: bell, message, Esc.
void ShowSortOutcome(screen::Screen& s, const std::string& message) {
    s.video.Beep();
    screen::ShowKeyBar(s, message);
    screen::WaitEsc(s);
}

// Closes and releases everything the run opened and deletes the result file.
void EndRun(CusrepSession& session, const std::string& resultFile) {
    auto& ctx = session.ctx;
    auto& data = session.data;
    data.index.IndexFileCommand("K", kCustomerFileNo);
    if (session.ticketFileOpen) {
        data.index.IndexFileCommand("K", kTicketFileNo);
        ctx.files.Close(kTicketFileNo);
        data::PrepareFileNames(ctx.shared.FileTable, kTicketFileEntry, data.paths);
        ctx.network.ClearFile(data.paths.DataPath);
        session.ticketFileOpen = false;
    }
    ctx.files.Close(kCustomerFileNo);
    ctx.files.Close(kResultFileNo);
    ctx.network.ClearFile(resultFile);
    ctx.fs.Remove(resultFile);
    data::PrepareFileNames(ctx.shared.FileTable, data::kCustomerFileEntry, data.paths);
    ctx.network.ClearFile(data.paths.DataPath);
    frame::EndPrintJob(data.printer);
}

}  // namespace

// For a data path starting "C:" and the tag "12" the result is "C:TSC1.12"; the directory part is
// dropped.
std::string ResultFileName(const std::string& dataPath, const std::string& workstationTag) {
    return dataPath.substr(0, 2) + "TSC1." + workstationTag;
}

std::string BuildSortCommand(const ReportChoices& choices, const std::string& dataPath,
                             int recordLength, const std::string& resultFile,
                             const std::string& workstationTag) {
    // The fields are parted by backslashes and read by position, so none may be left out or moved.
    std::string command = "7\\" + workstationTag + "\\0\\0\\" + dataPath + "\\" + resultFile +
                          "\\0\\" + std::to_string(recordLength) + "\\N\\N\\0";

    for (int k = 1; k <= choices.SortCount; ++k) {
        const SortField& field = SortFieldOf(choices.SortChoice[k]);
        command += "\\" + std::to_string(field.position) + "\\" + std::to_string(field.length) +
                   "\\A\\" + field.type;
    }
    // A key list shorter than its 10 slots is closed by a 0; a full one would go without it.
    if (choices.SortCount < kSortKeySlots) command += "\\0";

    std::string conditions;
    for (int i = 1; i <= choices.IncludeCount; ++i) {
        const IncludeCondition& condition = choices.IncludeChoice[i];
        const IncludeField& field = IncludeFieldOf(condition.option);
        conditions += "\\R\\" + std::to_string(field.position) + "\\" +
                      std::to_string(field.length) + "\\" + field.type + "\\" + field.comparison +
                      "\\" + ConditionValue(condition);
    }
    // The conditions follow the key list and are closed the same way. One condition gives "\N\R\",
    // its position, length, type, comparison and value, then "\0"; four conditions fill the slots
    // and get no 0.
    command += "\\N" + conditions;
    if (choices.IncludeCount < kSortConditionSlots) command += "\\0";
    return command;
}

void RunReport(CusrepSession& session) {
    auto& ctx = session.ctx;
    auto& data = session.data;
    screen::Screen& s = ctx.screen;

    session.departmentNames = data::LoadDepartmentNames(s, ctx.shared.FileTable, ctx.files,
                                                        ctx.network, kDepartmentFileNo);

    // The sort reads the data file itself: its index is written out and
    // closed and no entry of this workstation is left on it meanwhile.
    data::PrepareFileNames(ctx.shared.FileTable, data::kCustomerFileEntry, data.paths);
    data.customers.OpenCustomerFile(data::DataAccess::Read);
    data.index.IndexFileCommand("K", kCustomerFileNo);
    ctx.files.Close(kCustomerFileNo);
    ctx.network.ClearFile(data.paths.DataPath);

    const std::string tag = TrimBlanks(ctx.shared.WorkstationNumber());
    const std::string resultFile = ResultFileName(data.paths.DataPath, tag);
    const platform::WorkFile workFile(ctx.fs, resultFile);
    const std::string command = BuildSortCommand(session.choices, data.paths.DataPath,
                                                 data.paths.RecordLength, resultFile, tag);

    screen::ShowKeyBar(s, " Sorting Customers... ");
    int error = 0;
    unsigned count = 0;
    sortkit::SortKit(ctx.fs, command, error, count);
    // The sort refuses to write its result through a link planted in its place.
    if (error != 0 && platform::IsSymbolicLink(ctx.fs.Resolve(resultFile)))
        screen::EndOnRefusedLink(s, resultFile);
    if (error != 0) {
        ShowSortOutcome(
            s, " * " + base::DecimalReal::FromInt(error).ToText() + " Error Sorting Customers * ");
        return;
    }
    if (count == 0) {
        ShowSortOutcome(s, " * No Customers Meet Your Include Selection Criteria * ");
        return;
    }

    data.customers.OpenCustomerFile(data::DataAccess::Read);
    const bool resultOpen =
        ctx.files
            .Open(kResultFileNo, resultFile, platform::FileMode::RandomRead, kResultRecordLength)
            .ok();
    if (!resultOpen) {
        // Nothing can be walked: the error is shown and the run ends unprinted.
        screen::ShowFileError(s, resultFile);
        EndRun(session, resultFile);
        return;
    }
    if (session.choices.NeedsTicketFile()) {
        data::PrepareFileNames(ctx.shared.FileTable, kTicketFileEntry, data.paths);
        data.index.OpenIndexedFile(kTicketFileNo, data.paths, data::DataAccess::Read);
        session.ticketFileOpen = true;
    }

    SelectedCustomers customers(session, static_cast<int>(count));
    const print::CutShortPrintout printout = frame::GuardPrintout(data);
    // A printer that fails ends the printing (told once); the run closes as
    // at its end, and the first menu comes back.
    frame::UntilPrinterFails([&] {
        if (session.choices.ReportFormat == 1) {
            PrintLabels(session, customers);
        } else {
            PrintCustomerReport(session, customers);
        }
    });
    EndRun(session, resultFile);
}

}  // namespace kw::cusrep
