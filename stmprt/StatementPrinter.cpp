/*
 * Prints one customer's statement from the working copy, or decides that it does not go out. The
 * wanted test and the optional pause come first, so a skipped customer sends nothing to the
 * printer. Heading, notices, entries and foot then share the line count in session.statement,
 * which must match the lines really printed for the foot to land in its place.
 */
#include "stmprt/StatementPrinter.h"

#include "data/ArItemWalk.h"
#include "frame/RunCutShort.h"
#include "screen/BoxStyle.h"
#include "screen/FieldEditor.h"
#include "screen/Messages.h"
#include "stmprt/CustomerPanel.h"
#include "stmprt/StatementFoot.h"
#include "stmprt/StatementHeading.h"
#include "stmprt/StatementItems.h"
#include "stmprt/StatementPdf.h"
#include "stmprt/StatementText.h"
#include "stmprt/StatementWanted.h"

namespace kw::stmprt {
namespace {

using base::DecimalReal;

std::string TrimmedCode(std::string code) {
    // For an all-blank code the search returns npos, and npos + 1 wraps to 0, so the whole string
    // is erased.
    code.erase(code.find_last_not_of(' ') + 1);
    return code;
}

constexpr const char* kCreditNotice = "* CREDIT BALANCE DUE - NO PAYMENT REQUIRED *";

// The two tests are independent, so one statement can carry both notices. Each is a full line and
// must be added to BodyLines, or the fill before the foot would run too long.
void PrintOpeningNotices(StatementSession& session) {
    print::Printer& printer = session.data.printer;
    const data::CustomerRecord& c = session.data.customerState.Customer;
    StatementState& st = session.statement;
    if (session.run.PastDueNotice && c.CurrentPayments.IsZero() &&
        c.PreviousBalance > DecimalReal()) {
        printer.Text(session.settings.StmtTexts[5]).EndLine();
        st.BodyLines += 1;
    }
    if (c.CurrentBalance < DecimalReal()) {
        printer.Text(kCreditNotice).EndLine();
        st.BodyLines += 1;
    }
}

}  // namespace

bool AskPrintOrSkip(StatementSession& session) {
    screen::Screen& s = session.ctx.screen;
    for (;;) {
        screen::ShowKeyBar(s, kPrintOrSkipKeys);
        screen::ShowMessage(s, "PRINT PAUSED... ");
        s.input.ExitKeyTables = "1";
        screen::InputField(s, 17, 25, "A", 1, 0);
        if (s.input.LastEntry == "ESC") {
            session.runState.RunCancelled = true;
            return false;
        }
        // Upper-casing lets "p" and "s" count as answers too.
        const std::string answer = UpperCase(s.input.LastEntry);
        if (answer == "S") return false;
        if (answer == "P") return true;
    }
}

void PrintStatement(StatementSession& session) {
    StatementState& st = session.statement;
    st.StatementGoesOut = true;
    if (!StatementWanted(session)) {
        st.StatementGoesOut = false;
        return;
    }
    screen::DrawBox(session.ctx.screen, 2, 1, 5, 80, 0);
    ShowCustomerPanel(session);
    if (session.run.PauseEach && !AskPrintOrSkip(session)) {
        st.StatementGoesOut = false;
        return;
    }

    // Created after the last early return and before the heading, so the copy covers the whole
    // statement and exists only for one that is printed.
    StatementPdfCopy pdf(session);
    st.StatementPage = 0;
    PrintHeading(session);
    PrintOpeningNotices(session);
    // The first entry must start in the left column, whatever the previous statement left behind.
    st.RightColumnNext = false;
    // The walk calls PrintEntry for the items under ItemKeyCode; the entries reach it through the
    // session, not as arguments.
    const data::WalkEnd end =
        WalkCustomerItems(session.data.index, session.ar, session.runState.ItemKeyCode,
                          [&session] { PrintEntry(session); });
    if (end.CutShort())
        frame::EndRunCutShort(session.ctx.screen, "Statement Run", end,
                              "The statement of " + TrimmedCode(session.runState.ItemKeyCode) +
                                  " is incomplete, later ones were not printed");
    // The rest of the item area; the first line ends an open left-column line.
    for (int line = st.BodyLines; line < kItemAreaEnd; ++line) session.data.printer.EndLine();
    // Relies on the fill just above having brought the page to kItemAreaEnd: with BodyLines three
    // short of it, three line ends are sent.
    PrintFooter(session);
    pdf.Finish();
}

}  // namespace kw::stmprt
