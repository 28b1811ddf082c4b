/*
 * Runs the statement menu until Esc and holds the settings form for a statement run.
 * RunStatementMenu loads the department names once, then hands each choice to the forms test or to
 * the caller's runner with the choice in runState. RunSettingsForm reloads the stored settings,
 * fills a one-column window with starting values, and repeats it until both dates stand or the
 * operator leaves. Menu and form share the one window record of the screen, so each sets it up
 * anew before use. The answers reach session.run after the last date check.
 */
#include "stmprt/StatementMenu.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "base/Dates.h"
#include "data/FileTable.h"
#include "screen/BoxStyle.h"
#include "screen/MenuSetup.h"
#include "screen/Messages.h"
#include "screen/TextFormat.h"
#include "screen/Window.h"
#include "stmprt/FormsTest.h"
#include "stmprt/StatementPitch.h"

namespace kw::stmprt {
namespace {

constexpr int kFormsTestChoice = 4;
constexpr int kTitleWidth = 50;
constexpr int kStatementDateRow = 1;
constexpr int kNextBillRow = 2;

const std::vector<std::string> kMainMenuItems = {
    "1  Print Everyone               ",
    "2  Print 1 Customer             ",
    "3  Print for Billing Cycle Code ",
    "4  Forms printer test           ",
};

// One row of the settings form: its label and its field.
struct FormRow {
    const char* label;
    const char* type;
    int width;
};

// The order fixes the row numbers: the starting values, kStatementDateRow, kNextBillRow and the
// reads at the end of RunSettingsForm all count on it.
const std::array<FormRow, 6> kFormRows = {{
    {"Statement Date:", "D", 6},
    {"Next Bill/Finance Charge Date:", "D", 6},
    {"PRINT ONLY customers with a Credit Balance? (Y,N):", "L", 1},
    {"PRINT the Past Due Notice? (Y,N):", "L", 1},
    {"PRINT the PTD Finance Charge Notice? (Y,N):", "L", 1},
    {"PAUSE before each statement to Print/Skip? (Y,N):", "L", 1},
}};

// The main menu in the window record: four items under the title, style 0.
void SetUpMainMenu(screen::WindowRecord& w) {
    screen::SetUpMenu(w, "Print Statements                ", kMainMenuItems,
                      static_cast<int>(kMainMenuItems.size()), 8, 2, 0);
}

// The main menu; the item chosen, 0 for Esc.
int ChooseFromMainMenu(StatementSession& session) {
    screen::Screen& s = session.ctx.screen;
    const auto& shared = session.ctx.shared;
    screen::ShowHeader(s, "Statements", shared.BusinessName(), shared.TodayDate);
    s.video.ClearRect(2, 1, 25, 80);
    SetUpMainMenu(s.window);
    return screen::RunMenu(s, "Select Option", "1");
}

// The geometry and behaviour of the settings form; the cells are the
// caller's.
void PlaceSettingsForm(screen::WindowRecord& w) {
    const int count = static_cast<int>(kFormRows.size());
    w.FirstRow = w.TopRow = 1;
    w.LastRow = w.BottomRow = count;
    w.FirstCol = w.LastCol = w.LeftCol = w.RightCol = 1;
    for (int r = 1; r <= count; ++r) {
        const FormRow& row = kFormRows[static_cast<std::size_t>(r - 1)];
        w.SetFieldDef(r, row.type, row.width, 0);
    }
    w.Layout = 3;
    w.Style = 5;
    w.RowSpacing = 1;
    w.ScreenTop = 8;
    w.ScreenLeft = 71;
    w.FieldAxis = 1;
    w.ScrollAllowed = false;
    w.PickOnMatch = false;
}

// A form date "MM/DD/YY" as a key that orders dates of both centuries.
std::string DateKey(const std::string& shown) {
    // Eight added blanks keep substr within the string when the cell is short or empty; "12/31/99"
    // gives 123199.
    const std::string padded = shown + "        ";
    return base::DateSortKey(padded.substr(0, 2) + padded.substr(3, 2) + padded.substr(6, 2));
}

// The row of the first date the form refuses, 0 when both stand: a date
// that is not a calendar date, or a next billing date before the statement
// date. The dates compare year first, years 83-99 in the 1900s and 00-82 in
// the 2000s, so a run at the turn of the century is not refused.
int InvalidDateRow(const screen::WindowRecord& w) {
    const std::string statementDate = w.CellText(kStatementDateRow, 1);
    const std::string nextBillDate = w.CellText(kNextBillRow, 1);
    if (!base::IsDateEntryValid(statementDate)) return kStatementDateRow;
    if (!base::IsDateEntryValid(nextBillDate)) return kNextBillRow;
    // Equal dates pass. Both dates have been found valid by now, which the comparison relies on.
    return DateKey(nextBillDate) >= DateKey(statementDate) ? 0 : kNextBillRow;
}

}  // namespace

void ShowStmtSettings(StatementSession& session) {
    auto& ctx = session.ctx;
    screen::Screen& s = ctx.screen;
    session.settings =
        LoadStmtSettings(s, ctx.files, ctx.shared.FileTable, ctx.network, ctx.printerStrings);
    screen::DrawBox(s, 15, 1, 21, 80, 0);
    const std::array<const char*, 5> labels = {
        "Message 1:", "Message 2:", "Message 3:", " Past Due:", " PTD F.C.:"};
    // Each number is the stored text shown beside the label at the same place, so row 16 shows
    // text 7 and row 19 text 5.
    const std::array<int, 5> texts = {7, 8, 9, 5, 6};
    s.video.SetAttribute(0);
    for (std::size_t i = 0; i < labels.size(); ++i)
        screen::PrintAt(s, 16 + static_cast<int>(i), 2, labels[i]);
    s.video.SetAttribute(1);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        screen::PrintAt(s, 16 + static_cast<int>(i), 13,
                        session.settings.StmtTexts[static_cast<std::size_t>(texts[i])]);
    }
}

// Choices 2 and 3 show the customer code or cycle code already in the session, so these must be
// chosen before the title is asked for.
std::string SettingsFormTitle(const StatementSession& session) {
    switch (session.runState.RunChoice) {
        case 2:
            return "PRINT CUSTOMER " + session.data.customerState.Customer.Code;
        case 3:
            return "PRINT FOR BILLING CYCLE CODE = " + session.runState.CycleCode;
        default:
            return "PRINT EVERYONE";
    }
}

// Uses stored text 4 as a number of days, so the settings must be loaded first: with today
// 01/15/99 and "30" it gives 02/14/99. The shared date texts are overwritten on the way.
std::string ProposedNextBillDate(StatementSession& session) {
    base::DateTexts& dates = session.ctx.dates;
    base::MakeTimestamp(dates, session.ctx.shared.TodayDate,
                        base::SystemTimeText(session.ctx.Clock().Now()));
    std::string d = dates.Timestamp;
    const long days = data::NumericValueOf(session.settings.StmtTexts[4]);
    // The cap keeps a number above the int range from wrapping in the cast.
    base::AddDays(static_cast<int>(std::min<long>(days, std::numeric_limits<int>::max())), d);
    base::FormatDate(dates, d);
    return dates.DateText;
}

bool RunSettingsForm(StatementSession& session, const std::string& title) {
    screen::Screen& s = session.ctx.screen;
    // This comes before the starting values because ProposedNextBillDate reads the settings loaded
    // here.
    ShowStmtSettings(session);

    std::string heading = title;
    int mode = 1;
    screen::PadLeft(mode, kTitleWidth, 0, heading);
    screen::WindowRecord& w = s.window;
    // The record may still hold the main menu or an earlier form, so it is emptied before the
    // cells are sized.
    w = screen::WindowRecord{};
    w.SizeCells(static_cast<int>(kFormRows.size()), 1);
    w.Cell(0, 0) = heading;
    w.Cell(0, 1) = std::string(8, ' ');
    const std::array<std::string, 6> starting = {
        session.ctx.shared.TodayDate, ProposedNextBillDate(session), "N", "Y", "N", "N"};
    for (std::size_t i = 0; i < kFormRows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        w.Cell(r, 0) = kFormRows[i].label;
        w.Cell(r, 1) = starting[i];
    }
    PlaceSettingsForm(w);
    w.CurRow = w.CurCol = 1;

    for (;;) {
        screen::ShowKeyBar(s, "<Esc>");
        screen::ShowMessage(s, "Edit Statement Settings, then press <Tab>");
        s.input.ExitKeyTables = "12345078";
        screen::RunWindow(s, 1);
        // Row 0 means that the operator left the form; session.run keeps its earlier values,
        // though the stored settings have been reloaded.
        if (w.CurRow == 0) return false;
        const int badRow = InvalidDateRow(w);
        if (badRow == 0) break;
        screen::ShowKeyBar(s, std::string(badRow == kStatementDateRow ? "Statement" : "Next Bill") +
                                  " Date Invalid = " + w.CellText(badRow, 1));
        screen::WaitEsc(s);
        // The geometry is set again for the next pass, but no cell is written, so the operator's
        // entries stay and the cursor returns to the refused date.
        PlaceSettingsForm(w);
        w.CurRow = badRow;
        w.CurCol = 1;
    }

    RunSettings& run = session.run;
    run.StatementDate = w.CellText(1, 1);
    run.NextBillDate = w.CellText(2, 1);
    run.CreditOnly = w.CellText(3, 1) == "Y";
    // A credit-balance run switches the past due notice off: "Y" in both rows 3 and 4 gives
    // CreditOnly true and PastDueNotice false.
    run.PastDueNotice = !run.CreditOnly && w.CellText(4, 1) == "Y";
    run.PtdFcNotice = w.CellText(5, 1) == "Y";
    run.PauseEach = w.CellText(6, 1) == "Y";
    return true;
}

void RunStatementMenu(StatementSession& session, const StatementRunner& run) {
    auto& ctx = session.ctx;
    session.data.customerState.CustomerFileNo = kCustomerFileNo;
    session.departmentNames = data::LoadDepartmentNames(ctx.screen, ctx.shared.FileTable, ctx.files,
                                                        ctx.network, kDepartmentFileNo);
    for (;;) {
        const int choice = ChooseFromMainMenu(session);
        if (choice == 0) {
            screen::ShowKeyBar(ctx.screen, "Please Stand By...");
            return;
        }
        if (choice == kFormsTestChoice) {
            FormsTest(session);
        } else {
            // The choice is stored before the runner is called; the forms test leaves the earlier
            // one in place. An empty runner is passed over and the menu comes back.
            session.runState.RunChoice = choice;
            if (run) run(session);
        }
    }
}

}  // namespace kw::stmprt
