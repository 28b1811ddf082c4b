#include "stmprt/StatementRun.h"

#include "data/ArItem.h"
#include "data/ArItemWalk.h"
#include "data/FileTable.h"
#include "frame/PrinterFailure.h"
#include "frame/RunCutShort.h"
#include "platform/WorkFile.h"
#include "screen/BoxStyle.h"
#include "screen/FieldEditor.h"
#include "screen/Messages.h"
#include "screen/TextFormat.h"
#include "stmprt/OneCustomerLookup.h"
#include "stmprt/StatementMenu.h"
#include "stmprt/StatementOrder.h"
#include "stmprt/StatementPdf.h"
#include "stmprt/StatementPrinter.h"
#include "stmprt/StatementText.h"

namespace kw::stmprt {
namespace {

constexpr int kCycleCodeWidth = 2;

void OpenRunFiles(StatementSession& session) {
    auto& ctx = session.ctx;
    auto& data = session.data;
    // data.paths describes one file at a time, so the item file's names are prepared right before
    // its index is opened.
    data::PrepareFileNames(ctx.shared.FileTable, data::kItemFileEntry, data.paths);
    data.index.OpenIndexedFile(data::kItemFileNo, data.paths, data::DataAccess::Read);
    ctx.network.UpdateFileSize(data::kItemFileNo);
    // Set before OpenCustomerFile, which is given no file number of its own.
    data.customerState.CustomerFileNo = kCustomerFileNo;
    data.customers.OpenCustomerFile(data::DataAccess::Read);
    ctx.network.UpdateFileSize(kCustomerFileNo);
}

// Closes the customer and item files with their indexes and releases them.
void CloseRunFiles(StatementSession& session) {
    auto& ctx = session.ctx;
    auto& data = session.data;
    ctx.files.Close(kCustomerFileNo);
    ctx.files.Close(data::kItemFileNo);
    data.index.IndexFileCommand("K", kCustomerFileNo);
    data.index.IndexFileCommand("K", data::kItemFileNo);
    // The names are prepared again for each file in turn, because ClearFile needs that file's own
    // path and data.paths holds only one.
    data::PrepareFileNames(ctx.shared.FileTable, data::kCustomerFileEntry, data.paths);
    ctx.network.ClearFile(data.paths.DataPath);
    data::PrepareFileNames(ctx.shared.FileTable, data::kItemFileEntry, data.paths);
    ctx.network.ClearFile(data.paths.DataPath);
}

// The sorted list is closed, released and deleted when it exists.
void RemoveSortedList(StatementSession& session) {
    auto& ctx = session.ctx;
    const std::string& listName = session.runState.ListFileName;
    // The name is still empty when the operator left the sort menu before any sort ran, so there
    // is nothing to remove.
    if (listName.empty() || !ctx.fs.Exists(listName)) return;
    ctx.files.Close(kListFileNo);
    ctx.network.ClearFile(listName);
    ctx.fs.Remove(listName);
}

// The billing-cycle prompt: the code in upper case, right-justified in 2. A
// code holding a backslash would add fields to the sort command: it is
// refused with the bell and asked again. False on Esc.
bool AskCycleCode(StatementSession& session) {
    screen::Screen& s = session.ctx.screen;
    for (;;) {
        s.input.ExitKeyTables = "1";
        screen::ShowKeyBar(s, "<Esc>");
        screen::PromptBox(s, "Billing Cycle Code?", 7, 40, "A", kCycleCodeWidth, 0);
        if (s.input.LastEntry == "ESC") return false;
        if (s.input.LastEntry.find('\\') == std::string::npos) break;
        s.video.Beep();
    }
    std::string code = UpperCase(s.input.LastEntry);
    int mode = 1;
    // An entry of "b" ends up as " B", the two-character form that the sort command compares with.
    screen::PadRight(mode, kCycleCodeWidth, 0, code);
    session.runState.CycleCode = code;
    return true;
}

void PrintChosenCustomer(StatementSession& session) {
    auto& ctx = session.ctx;
    screen::Screen& s = ctx.screen;
    screen::ShowKeyBar(s, " <Esc>=Cancel ");
    screen::ShowMessage(s, "Ready Printer With Statements...Press <->");
    s.input.ExitKeyTables = "10005";
    screen::InputField(s, 44, 24, "K", 1, 0);
    if (s.input.LastEntry == "ESC") return;
    s.video.ClearRect(6, 1, 25, 80);
    session.data.printer.Control(session.settings.PrintPitch);
    session.runState.StatementRecord = session.runState.OneCustomerRecord;
    PrintStatement(session);
}

// Every account customer of the sorted list, in its order, until the
// operator cancels at a pause prompt.
void WalkSortedList(StatementSession& session) {
    auto& ctx = session.ctx;
    screen::Screen& s = ctx.screen;
    RunState& state = session.runState;
    s.video.ClearToEnd(2, 1);
    screen::DrawBox(s, 2, 1, 5, 80, 0);
    screen::ShowKeyBar(s, " Printing Statement.... ");
    session.data.printer.Control(session.settings.PrintPitch);
    state.RunCancelled = false;
    const data::CustomerRecord& customer = session.data.customerState.Customer;
    for (unsigned i = 1; i <= state.ListCount && !state.RunCancelled; ++i) {
        const int record = SortedListEntry(session, i);
        if (record == 0) continue;
        session.data.customers.ReadCustomer(record);
        state.StatementRecord = record;
        state.ItemKeyCode = data::ItemKeyCodeOf(customer.Code);
        if (customer.CustomerType == "A") PrintStatement(session);
    }
}

}  // namespace

void RunStatements(StatementSession& session) {
    auto& ctx = session.ctx;
    screen::Screen& s = ctx.screen;
    RunState& state = session.runState;
    const int choice = state.RunChoice;
    state = RunState{};
    state.RunChoice = choice;

    // A run cut short ends the statement it is printing with a form feed
    // alone: the foot of totals is left off, as its entries are missing.
    const print::CutShortPrintout printout = frame::GuardPrintout(session.data);
    OpenRunFiles(session);
    bool chosen = true;  // false when the operator left the customer or cycle prompt
    switch (choice) {
        case 2:
            screen::DrawBox(s, 2, 1, 5, 80, 0);
            chosen = ChooseOneCustomer(session);
            break;
        case 3:
            state.SortMode = 1;
            chosen = AskCycleCode(session);
            break;
        default:
            state.EveryoneRun = true;
            state.SortMode = 0;
            break;
    }

    // A printer that fails ends the printing; the run closes as at its end
    // and the main menu comes back.
    bool printed = true;
    if (chosen && RunSettingsForm(session, SettingsFormTitle(session))) {
        if (state.OneCustomerRecord > 0) {
            printed = frame::UntilPrinterFails([&session] { PrintChosenCustomer(session); });
        } else {
            bool cancel = false;
            const platform::WorkFile sortedList(ctx.fs, state.ListFileName);
            SortAccountCustomers(session, state.SortMode, state.CycleCode, state.ListFileName,
                                 state.ListCount, cancel);
            if (!cancel && OpenSortedList(session, state.ListFileName))
                printed = frame::UntilPrinterFails([&session] { WalkSortedList(session); });
            RemoveSortedList(session);
        }
    }
    if (printed) {
        ReportStatementsWithoutPdf(session);
        ReportPdfNamesWithRecord(session);
    }
    CloseRunFiles(session);
    frame::EndPrintJob(session.data.printer);
}

}  // namespace kw::stmprt
