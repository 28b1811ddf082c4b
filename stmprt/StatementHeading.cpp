#include "stmprt/StatementHeading.h"

#include "data/FileTable.h"
#include "print/Printer.h"
#include "screen/FileErrors.h"
#include "screen/TextFormat.h"
#include "stmprt/StatementText.h"

namespace kw::stmprt {
namespace {

using print::Printer;

const std::string kBlanks75(75, ' ');
// 31 blanks, 17 characters and 27 blanks make 75, the width of kBlanks75, so the underlining of
// the title runs the full width of the rule above it.
const std::string kTitle = std::string(31, ' ') + "S T A T E M E N T" + std::string(27, ' ');
const std::string kTotalsTemplate =
    "  ###,###.##    ###,###.##   ###,###.##     ###,###.##     $$###,###.##    ";
// Address1, the account number and the balance due (columns 5, 46 and 60).
const std::string kAccountTemplate =
    "    \\" + std::string(33, ' ') + "\\      \\            \\$$###,###.##";

// A text field of n characters.
std::string Field(int n) { return "\\" + std::string(static_cast<std::size_t>(n - 2), ' ') + "\\"; }
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

void BlankLines(Printer& printer, int count) {
    for (int i = 0; i < count; ++i) printer.EndLine();
}

// The terms text of the customer's terms code, from the terms file (entry 16)
// read whole under file 3 at its first use in the run.
std::string ReadTermsLine(StatementSession& session) {
    auto& ctx = session.ctx;
    const std::string& code = session.data.customerState.Customer.TermsCode;
    data::TableCopy& terms = session.runState.Terms;
    if (terms.Load(ctx.shared.FileTable, ctx.files, ctx.network, kTermsFileNo))
        return session.ar.TermsText(terms, code);
    // Without the file only a code of value 0 has a text.
    screen::ShowFileError(ctx.screen, terms.Name());
    if (base::DecimalReal::FromText(code).IsZero()) return session.ar.TermsText(kTermsFileNo, code);
    // The heading still prints with an empty text: the pre-printed field stays blank and plain
    // paper shows "Terms:" without terms.
    return std::string();
}

// Compared as text, not by value: only a code of exactly "0" leaves out the next billing date.
bool HasNextBilling(const data::CustomerRecord& c) { return c.TermsCode != "0"; }

// The template holds its own four leading blanks, so no Tab may come before it. The account field
// is 14 characters wide: a 10-character code and "-B" leave 2 for the branch.
void PrintAccountLine(Printer& printer, const data::CustomerRecord& c) {
    printer.Template(kAccountTemplate, {c.Address1, c.Code + "-B" + c.Branch, c.CurrentBalance})
        .EndLine();
}

// The amounts stand in the order of the plain form's column titles: previous - payments + finance
// charge + charges = balance. They are printed as stored; nothing is added up here.
void PrintTotalsLine(Printer& printer, const data::CustomerRecord& c) {
    printer
        .Template(kTotalsTemplate, {c.PreviousBalance, c.CurrentPayments, c.CurrentFinanceCharges,
                                    c.CurrentCharges, c.CurrentBalance})
        .EndLine();
}

void PrintPrePrinted(StatementSession& session) {
    Printer& printer = session.data.printer;
    const data::CustomerRecord& c = session.data.customerState.Customer;
    const StatementState& st = session.statement;
    const std::string dateTemplate = Blanks(59) + Field(8);
    const AddressLines address = CustomerAddressLines(c);

    BlankLines(printer, 3);
    printer.Tab(5).Template(Blanks(61) + "###", {st.StatementPage}).EndLine();  // 4
    BlankLines(printer, 1);
    printer.Tab(5).Template(dateTemplate, {st.HeadingDate}).EndLine();  // 6
    BlankLines(printer, 1);
    printer.Tab(5).Template(Blanks(50) + Field(17), {st.TermsLine}).EndLine();  // 8
    BlankLines(printer, 2);
    if (HasNextBilling(c)) printer.Tab(5).Template(dateTemplate, {session.run.NextBillDate});
    printer.EndLine();  // 11
    BlankLines(printer, 1);
    printer.Tab(5).Template(Field(30), {CustomerNameText(c)}).EndLine();  // 13
    PrintAccountLine(printer, c);                                         // 14
    printer.Tab(5).Template(Field(32), {address.Second}).EndLine();       // 15
    printer.Tab(5).Template(Field(32), {address.City}).EndLine();         // 16
    BlankLines(printer, 6);
    PrintTotalsLine(printer, c);  // 23
    BlankLines(printer, 3);
}

void PrintPlainPaper(StatementSession& session) {
    Printer& printer = session.data.printer;
    const print::PrinterStrings& strings = session.ctx.printerStrings;
    const auto& site = session.ctx.shared.SiteInfo;
    const data::CustomerRecord& c = session.data.customerState.Customer;
    StatementState& st = session.statement;
    const std::string businessTemplate = Field(37) + Blanks(6);
    const AddressLines address = CustomerAddressLines(c);

    // The business address: a missing second address line moves the city line up.
    std::string lineA = site[frame::kSiteAddress2];
    std::string lineB = site[frame::kSiteCityLine];
    if (TrimBlanks(lineA).empty()) {
        lineA = lineB;
        lineB.clear();
    }
    const TermsColumn terms = PlainTermsColumn(st.TermsLine, st.HeadingDate);
    st.HeadingDate = terms.HeadingDate;

    printer.Control(strings.PrnUnderlineOn).Text(kBlanks75).EndLine();  // 1
    printer.Text(kTitle).Control(strings.PrnUnderlineOff).EndLine();    // 2
    BlankLines(printer, 1);
    printer.Tab(5).Template(Blanks(53) + "Page:###", {st.StatementPage}).EndLine();  // 4
    printer.Tab(5).Template(businessTemplate, {site[frame::kSiteBusinessName]}).EndLine();
    printer.Tab(5)
        .Template(businessTemplate, {site[frame::kSiteAddress1], st.HeadingDate})
        .EndLine();                                                            // 6
    printer.Tab(5).Template(Field(37), {lineA}).EndLine();                     // 7
    printer.Tab(5).Template(businessTemplate, {lineB, terms.Text}).EndLine();  // 8
    BlankLines(printer, 2);
    if (HasNextBilling(c)) {
        printer.Tab(5).Template(Blanks(45) + "Next Billing: " + Field(8),
                                {session.run.NextBillDate});
    }
    printer.EndLine();  // 11
    BlankLines(printer, 1);
    // "TO: " fills the four columns that Tab(5) skips elsewhere, so the name starts in column 5,
    // above the address lines.
    printer
        .Template("TO: " + Field(34) + "        Account No.   Balance Due", {CustomerNameText(c)})
        .EndLine();                                                  // 13
    PrintAccountLine(printer, c);                                    // 14
    printer.Tab(5).Template(Field(33), {address.Second}).EndLine();  // 15
    printer.Tab(5).Template(Field(33), {address.City}).EndLine();    // 16
    BlankLines(printer, 1);
    // Printed as it stands: the dollar signs and underscores are words of the form.
    printer.Text(Blanks(44) + "Amount Enclosed  $$ ___________").EndLine();  // 18
    BlankLines(printer, 1);
    printer.Control(strings.PrnUnderlineOn)
        .Text(kBlanks75)
        .Control(strings.PrnUnderlineOff)
        .EndLine();  // 20
    printer.Text("    Previous      Credits &     Finance        Current          Balance    ")
        .EndLine();
    printer.Control(strings.PrnUnderlineOn)
        .Text("    Balance   -   Payments   +  Charge    +    Charges  =         Due      ")
        .Control(strings.PrnUnderlineOff)
        .EndLine();               // 22
    PrintTotalsLine(printer, c);  // 23
    // The rule runs on into the column headings, which end the underlining.
    printer.Control(strings.PrnUnderlineOn).Text(kBlanks75).EndLine();  // 24
    // The titles are 36 characters long; printed at columns 1 and 40 they head two item columns
    // side by side and end at column 75, the edge of the rule.
    const std::string columns = "Date  Item Description    Pc  Amount";
    printer.Text(columns).Tab(40).Text(columns).Control(strings.PrnUnderlineOff).EndLine();
    BlankLines(printer, 1);  // 26
}

}  // namespace

std::string CustomerNameText(const data::CustomerRecord& customer) {
    if (TrimBlanks(customer.FirstName).empty()) return customer.LastName;
    return customer.FirstName + " " + customer.LastName;
}

AddressLines CustomerAddressLines(const data::CustomerRecord& customer) {
    std::string zip = customer.Zip;
    // A ZIP of more than five characters gets its hyphen here: "123456789" becomes "12345-6789".
    if (zip.size() > 5) zip = zip.substr(0, 5) + "-" + zip.substr(5);
    const std::string city = customer.City + ", " + customer.State + ".   " + zip;
    // Without a second address line the city takes its place and the last line is empty; the
    // layouts print both lines regardless.
    if (TrimBlanks(customer.Address2).empty()) return {city, ""};
    return {customer.Address2, city};
}

TermsColumn PlainTermsColumn(const std::string& termsLine, const std::string& statementDate) {
    // The terms text without its surrounding blanks, and never cut: the
    // due-upon-receipt text padded with blanks would otherwise lose the "T"
    // of "Terms:" to the 24 columns, and the date would lose its place.
    std::string terms = TrimBlanks(termsLine);
    if (terms.size() < 8) {
        int mode = 1;
        screen::PadLeft(mode, 8, 0, terms);
        terms += ":";
    }
    const std::string text = "Terms: " + terms;
    TermsColumn column;
    column.Text = text.size() > 24 ? text : LastCharacters(text, 24);
    // The first "T" is that of "Terms:", since the terms follow it. The date starts one column
    // further right, which puts both colons in one column: a 20-character terms text gives 27
    // characters, "T" at index 0, one blank before "Date:" and both colons at index 5.
    const std::size_t t = column.Text.find('T');
    const std::size_t p = t == std::string::npos ? 0 : t + 1;
    column.HeadingDate = std::string(p, ' ') + "Date: " + statementDate;
    return column;
}

void PrintHeading(StatementSession& session) {
    StatementState& st = session.statement;
    // Counts on from the stored value, so the first page is number 1 only if the caller has set
    // the counter to 0.
    st.StatementPage += 1;
    st.BodyLines = 1;
    st.TermsLine = ReadTermsLine(session);
    // Set anew for every page, because the plain layout replaces it with the indented "Date: "
    // text; without this, a second page would get that prefix twice.
    st.HeadingDate = session.run.StatementDate;
    if (session.settings.PrePrintedForms()) {
        PrintPrePrinted(session);
    } else {
        PrintPlainPaper(session);
    }
}

}  // namespace kw::stmprt
