/*
 * Prints one page of fixed masks to a printer that the operator has made ready. FormsTest reloads
 * the session's settings first, so they are replaced even when Esc ends the test at the prompt.
 * Otherwise PrintMasks runs under the printer guards with the loaded pitch string, and the print
 * job is ended afterwards even if the printer failed.
 */
#include "stmprt/FormsTest.h"

#include "frame/PrinterFailure.h"
#include "frame/RunCutShort.h"
#include "screen/FieldEditor.h"
#include "screen/Messages.h"
#include "stmprt/StatementPitch.h"

namespace kw::stmprt {
namespace {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The mask lines, each printed from column 5 as it stands ("" is a blank line).
void PrintMasks(print::Printer& printer, const std::string& pitch) {
    const auto from5 = [&printer](const std::string& text) { printer.Tab(5).Text(text).EndLine(); };
    const auto blank = [&printer](int count) {
        for (int i = 0; i < count; ++i) printer.EndLine();
    };
    printer.Control(pitch).EndLine();  // 1
    blank(2);
    from5(Blanks(61) + "999");  // 4
    blank(1);
    from5(Blanks(59) + "MM/DD/YY");  // 6
    from5(Blanks(50) + "TERMS XXXXXXXXXXX");
    blank(3);
    from5(Blanks(59) + "MM/DD/YY");  // 11
    blank(1);
    from5("CUSTOMER NAME XXXXXXXXXXXXXXXX");  // 13
    from5("ADDRESS1 XXXXXXXXXXXXXXXXX               ACCOUNT NUMBER   $999,999.99 ");
    from5("ADDRESS2 XXXXXXXXXXXXXXXXX");
    from5("CITY           ,ST, ZIP  CODE");  // 16
    blank(6);
    // No Tab here, because the text brings its own leading blanks. The last amount ends in column
    // 71, as the balance does in the totals line of StatementHeading.cpp.
    printer.Text("  999,999.99    999,999.99   999,999.99     999,999.99      $999,999.99")
        .EndLine();  // 23
    printer.FormFeedLine();
}

}  // namespace

void FormsTest(StatementSession& session) {
    auto& ctx = session.ctx;
    screen::Screen& s = ctx.screen;
    session.settings =
        LoadStmtSettings(s, ctx.files, ctx.shared.FileTable, ctx.network, ctx.printerStrings);
    screen::ShowKeyBar(s, " <Esc>=Cancel ");
    screen::ShowMessage(s, "Ready Printer With Statements...Press <->");
    s.input.ExitKeyTables = "10005";
    screen::InputField(s, 44, 24, "K", 1, 0);
    if (s.input.LastEntry == "ESC") return;
    const print::CutShortPrintout printout = frame::GuardPrintout(session.data);
    // A printer that fails is told once; the menu comes back either way.
    frame::UntilPrinterFails(
        [&session] { PrintMasks(session.data.printer, session.settings.PrintPitch); });
    frame::EndPrintJob(session.data.printer);
}

}  // namespace kw::stmprt
