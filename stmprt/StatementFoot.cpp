/*
 * Ends a statement page in one of two layouts, chosen by the same PrePrintedForms setting as the
 * heading, so the settings must not change between the two calls. Both layouts print the notice,
 * the messages and, when they apply, the finance-charge terms, and then feed the form. The notice
 * takes one line and the messages three in every case, which keeps the lines after them in place.
 * The customer, the settings and the next billing date must already be in the session.
 */
#include "stmprt/StatementFoot.h"

#include "data/FileTable.h"
#include "screen/FileErrors.h"
#include "screen/Messages.h"

namespace kw::stmprt {
namespace {

using base::DecimalReal;
using print::Printer;

constexpr int kPrePrintedMessageColumn = 15;
constexpr int kPlainMessageColumn = 12;
constexpr int kRecordMessageColumn = 25;
const std::string kBlanks75(75, ' ');

// The period-to-date finance-charge notice, or a blank line.
void PrintFinanceChargeNotice(StatementSession& session) {
    Printer& printer = session.data.printer;
    const DecimalReal& charges = session.data.customerState.Customer.PtdFinanceCharges;
    if (session.run.PtdFcNotice && charges > DecimalReal()) {
        printer.Tab(5).Text(session.settings.StmtTexts[6]).Template(" $$#,###.##", {charges});
    }
    // Ended with or without a notice, so that the foot keeps its height.
    printer.EndLine();
}

// The three general messages from column m, or the customer's message
// record (the message file, entry 17, read whole under file 5 at its first
// use in the run): its two lines from column 25 and a blank line.
void PrintMessages(StatementSession& session, int m) {
    auto& ctx = session.ctx;
    Printer& printer = session.data.printer;
    const std::string& code = session.data.customerState.Customer.MessageCode;
    // The code is judged by its value: "0" and "00" both choose the general messages.
    if (DecimalReal::FromText(code).IsZero()) {
        for (int i = 7; i <= 9; ++i) printer.Tab(m).Text(session.settings.StmtTexts[i]).EndLine();
        return;
    }
    data::TableCopy& messages = session.runState.Messages;
    data::MessageRecord& message = session.ar.Message;
    if (messages.Load(ctx.shared.FileTable, ctx.files, ctx.network, kMessageFileNo)) {
        session.ar.ReadMessageRecord(messages, data::NumericValueOf(code));
    } else {
        // A missing message file is shown and prints empty message lines.
        screen::ShowFileError(ctx.screen, messages.Name());
        // The record is shared through the session; unless it is emptied here, lines read for an
        // earlier customer could be printed.
        message = data::MessageRecord{"", "", "", ""};
    }
    printer.Tab(kRecordMessageColumn).Text(message.MessageLine1).EndLine();
    printer.Tab(kRecordMessageColumn).Text(message.MessageLine2).EndLine();
    printer.EndLine();
}

// The annual rate in percent when the finance-charge terms apply to the
// customer; none otherwise.
bool FinanceChargeTerms(const StatementSession& session, DecimalReal& annual) {
    // The rate is stored even when the answer is false, so callers use it only after true. The
    // toggle must be exactly "Y".
    annual = DecimalReal::FromText(session.settings.StmtTexts[10]);
    return session.data.customerState.Customer.FinanceChargeToggle == "Y" && annual > DecimalReal();
}

void PrintPrePrintedFoot(StatementSession& session) {
    Printer& printer = session.data.printer;
    printer.EndLine();
    PrintFinanceChargeNotice(session);
    printer.EndLine().EndLine();
    PrintMessages(session, kPrePrintedMessageColumn);
    printer.EndLine();
    DecimalReal annual;
    if (FinanceChargeTerms(session, annual)) {
        const std::string blanks26(26, ' ');
        // The 63 blanks put the date in columns 64 to 71, in line with the dates of the heading
        // (59 blanks from column 5).
        printer.Template(std::string(63, ' ') + "\\      \\", {session.run.NextBillDate}).EndLine();
        // The yearly rate and a twelfth of it: 18 prints as 18.00% and 1.50%. The underscore makes
        // the percent sign plain text.
        printer
            .Template(blanks26 + "##.##_%" + blanks26 + "##.##_%",
                      {annual, annual / DecimalReal::FromInt(12)})
            .EndLine();
    }
    printer.FormFeedLine();
    // The form feed has already gone out, so the wait falls between two pages and not within one.
    if (session.run.PauseEach) {
        auto& s = session.ctx.screen;
        s.video.Beep();
        screen::ShowKeyBar(s, " PRINT PAUSED... ");
        screen::WaitEsc(s);
    }
}

void PrintPlainFoot(StatementSession& session) {
    Printer& printer = session.data.printer;
    const print::PrinterStrings& strings = session.ctx.printerStrings;
    printer.EndLine();
    PrintFinanceChargeNotice(session);
    // Underlined blanks draw the rule. Underlining is switched off on the next line, before the
    // messages, which would otherwise be underlined too.
    printer.Control(strings.PrnUnderlineOn).Text(kBlanks75).EndLine();
    printer.Control(strings.PrnUnderlineOff).EndLine();
    PrintMessages(session, kPlainMessageColumn);
    printer.Control(strings.PrnUnderlineOn)
        .Text(kBlanks75)
        .Control(strings.PrnUnderlineOff)
        .EndLine();
    DecimalReal annual;
    if (FinanceChargeTerms(session, annual)) {
        printer
            .Template("To avoid additional finance charge, balance due must reach us by \\      \\",
                      {session.run.NextBillDate})
            .EndLine();
        printer
            .Template("Finance charges are computed on a monthly periodic rate of ##.##_%",
                      {annual / DecimalReal::FromInt(12)})
            .EndLine();
    }
    printer.FormFeedLine();
}

}  // namespace

void PrintFooter(StatementSession& session) {
    if (session.settings.PrePrintedForms()) {
        PrintPrePrintedFoot(session);
    } else {
        PrintPlainFoot(session);
    }
}

}  // namespace kw::stmprt
