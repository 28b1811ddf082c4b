#include "cusrep/TicketQuestions.h"

#include "base/Dates.h"
#include "cusrep/FieldTables.h"
#include "cusrep/SelectionWindows.h"
#include "screen/BoxStyle.h"
#include "screen/ScreenSave.h"

namespace kw::cusrep {

namespace {

// The selection screen becomes one big frame, keeping the SORT BY and
// INCLUDE ONLY boxes on its top border.
void DrawQuestionsFrame(screen::Screen& s) {
    s.video.ClearRect(2, 8, 7, 24);
    s.video.ClearRect(2, 40, 7, 56);
    screen::SelectBoxStyle(s, 5);
    s.video.SetAttribute(0);  // the frame attribute
    s.video.DrawHLine(2, 8, 16, 2);
    s.video.DrawHLine(2, 39, 18, 2);
    screen::SaveScreenSlot(s, 2, 2, 26, 6, 79);
    screen::DrawBox(s, 2, 8, 21, 80, 0);
    screen::RestoreScreenSlot(s, 2);
    s.video.SetAttribute(1);
}

// The answers of a run whose questions were not shown.
void SetNotAskedAnswers(ReportChoices& c) {
    c.ListPickUps = "N";
    c.ListDropIns = "N";
    c.PageEjectOnChange = false;
    c.CompletedOnly.clear();
    c.DueDateFilter = "N";
    c.DueDate.clear();
}

bool TicketIncludeSelects(CusrepSession& session) {
    screen::Screen& s = session.ctx.screen;
    const ReportChoices& c = session.choices;
    const bool labels = c.ReportFormat == 1;
    const std::string firstKey = SortFieldOf(c.SortChoice[1]).name;
    s.video.ClearRect(7, 9, 20, 79);
    SetUpForm(s.window, "TICKET INCLUDE SELECTS                                  ", "  ",
              {{"Print ALL Customers? (N=Only with Active Drop-Ins) (Y,N)", "L", 1, "N"},
               {"List the Pick-Up Tickets of each customer? (Y,N)", "L", 1, "N"},
               {"List the Drop-In Tickets of each customer? (Y,N)", "L", 1, "N"},
               {"Page eject on a change in (1:" + firstKey + ")? (Y,N)", "L", 1, "N"}},
              labels ? 1 : 4, 9, 69, 5);
    return RunForm(s, "Enter Ticket Selects, then press <Tab>");
}

// The drop-in form. Its due date is taken as typed: month 00 lists every
// date, and any other six digits are a threshold compared year first, so a
// date the calendar lacks (02/30, month 13) still lists what falls before it.
bool DropInTicketSelects(CusrepSession& session) {
    screen::Screen& s = session.ctx.screen;
    SetUpForm(s.window, "LIST DROP-IN TICKET SELECTS                        ", "        ",
              {{"List Only Completed Tickets?  (N=List ALL)    (Y,N)", "L", 1, "Y"},
               {"List Tickets of what Due Date? (00/00/00=ALL dates)", "D", 6,
                session.ctx.shared.TodayDate}},
              2, 16, 70, 5);
    return RunForm(s, "Enter Drop-In Ticket Selects, then press <Tab>");
}

}  // namespace

bool TicketQuestions(CusrepSession& session) {
    screen::Screen& s = session.ctx.screen;
    ReportChoices& c = session.choices;
    DrawQuestionsFrame(s);
    for (;;) {
        if (!TicketIncludeSelects(session)) return false;
        const auto& w = s.window;
        SetNotAskedAnswers(c);
        c.PrintAllCustomers = w.CellText(1, 1);
        if (c.ReportFormat == 1) return true;
        c.ListPickUps = w.CellText(2, 1);
        c.ListDropIns = w.CellText(3, 1);
        c.PageEjectOnChange = w.CellText(4, 1) == "Y";
        if (c.ListDropIns != "Y") return true;

        if (!DropInTicketSelects(session)) continue;  // both forms are asked again
        c.CompletedOnly = w.CellText(1, 1);
        base::DateTexts& dates = session.ctx.dates;
        base::MakeTimestamp(dates, w.CellText(2, 1),
                            base::SystemTimeText(session.ctx.Clock().Now()));
        c.DueDate = dates.Timestamp.substr(0, 6);
        c.DueDateFilter = c.DueDate.substr(0, 2) == "00" ? "N" : "Y";
        return true;
    }
}

}  // namespace kw::cusrep
