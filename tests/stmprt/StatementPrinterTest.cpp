// Statement printouts compared line by line with texts written out by hand
// from the templates: both heading layouts, the entries in two columns, the
// notices, the messages, the foot, the page breaks; the decision and the
// print-or-skip prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stmprt/CustomerPanel.h"
#include "stmprt/StatementFixture.h"
#include "stmprt/StatementHeading.h"
#include "stmprt/StatementWanted.h"
#include "support/LineText.h"

namespace kw::stmprt {
namespace {

using base::DecimalReal;
using ::kw::test::At;
using ::kw::test::P;
using testing::AccountCustomer;
using testing::Entry;
using Lines = std::vector<std::string>;

// Printer type 8: underline on ESC "-1", off ESC "-0".
const std::string kOn = "\x1b-1";
const std::string kOff = "\x1b-0";
const std::string k75(75, ' ');

std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
DecimalReal N(const char* text) { return DecimalReal::FromText(text); }
void Append(Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); }
Lines Blank(int n) { return Lines(static_cast<std::size_t>(n), ""); }

// The customer of most tests: terms code 2, general messages, finance
// charges on; balance 175.50.
data::CustomerRecord Smith() {
    data::CustomerRecord c = AccountCustomer("5551234", "SMITH", "JOHN");
    c.Address1 = "12 ELM STREET";
    c.City = "SPRINGFIELD";
    c.State = "MA";
    c.Zip = "011011234";
    c.TermsCode = "2";
    c.FinanceChargeToggle = "Y";
    c.PreviousBalance = N("100");
    c.CurrentFinanceCharges = N("1.5");
    c.CurrentCharges = N("74");
    c.CurrentBalance = N("175.5");
    return c;
}

// The totals line of Smith().
const std::string kSmithTotals =
    "      100.00          0.00         1.50          74.00          $175.50    ";

// The plain-paper heading of Smith() on page n, terms "2/10 Net 30 Days".
Lines PlainHeading(int page) {
    const std::string columns = "Date  Item Description    Pc  Amount";
    return {
        kOn + k75,
        B(31) + "S T A T E M E N T" + B(27) + kOff,
        "",
        At({{58, "Page:  " + std::to_string(page)}}),
        B(4) + P("Kingsway Cleaners", 37) + B(6),
        B(4) + P("100 Main Street", 37) + B(6) + P("  Date: 01/31/95", 37) + B(6),
        B(4) + P("Suite 4", 37),
        B(4) + P("Springfield  MA    01101", 37) + B(6) + P(" Terms: 2/10 Net 30 Days", 37) + B(6),
        "",
        "",
        B(49) + "Next Billing: 02/28/95",
        "",
        "TO: " + P("JOHN SMITH", 34) + "        Account No.   Balance Due",
        B(4) + P("12 ELM STREET", 35) + B(6) + P("5551234-B7", 14) + "     $175.50",
        B(4) + P("SPRINGFIELD, MA.   01101-1234", 33),
        B(4) + P("", 33),
        "",
        B(44) + "Amount Enclosed  $$ ___________",
        "",
        kOn + k75 + kOff,
        "    Previous      Credits &     Finance        Current          Balance    ",
        kOn + "    Balance   -   Payments   +  Charge    +    Charges  =         Due      " + kOff,
        kSmithTotals,
        kOn + k75,
        columns + "   " + columns + kOff,
        ""};
}

// The plain-paper foot of Smith(): general messages, finance-charge terms.
Lines PlainFoot() {
    return {"",
            "",
            kOn + k75,
            kOff,
            B(11) + "General message one",
            B(11) + "General message two",
            B(11) + "General message three",
            kOn + k75 + kOff,
            "To avoid additional finance charge, balance due must reach us by 02/28/95",
            "Finance charges are computed on a monthly periodic rate of  1.50%",
            "\f"};
}

// The terms table (record 2: 2/10 Net 30 Days) and the message table
// (record 3: two lines) of the tests.
void WriteTables(testing::StatementInstallation& installation) {
    {
        data::TermsRecord terms;
        data::InitTermsRecord(terms);
        terms.TermsNetDays = "30";
        terms.TermsDiscount = N("2");
        terms.TermsDiscountDays = "10";
        data::TermsRecord net15;
        data::InitTermsRecord(net15);
        net15.TermsNetDays = "15";
        installation.SetTerms({net15, terms});
        data::MessageRecord m1, m3;
        m1.MessageLine1 = "first message";
        m3.MessageLine1 = "Thank you for your business";
        m3.MessageLine2 = "Our new branch opens in March";
        installation.SetMessages({m1, m1, m3});
    }
}

class StatementPrinterTest : public testing::StatementFixture {
  protected:
    StatementPrinterTest() { WriteTables(*this); }

    // The statement of one customer with its items (number i + 1 each, in order).
    Lines Statement(const data::CustomerRecord& c,
                    const std::vector<data::ItemRecord>& items = {}) {
        const int record = AddCustomer(c);
        for (std::size_t i = 0; i < items.size(); ++i)
            AddItem(c.Code, std::to_string(i + 1), items[i], "4");
        OpenFiles();
        PrintFor(record);
        return PrintedLines();
    }
};

TEST_F(StatementPrinterTest, PlainPaperPageWithEntriesInTwoColumns) {
    const Lines lines = Statement(
        Smith(),
        {Entry("4", "011095", "A123", 0, 3, "12.5"), Entry("4", "011295", " B77 ", 1, 0, "7"),
         Entry("3", "011495", "123456789", 2, 0, "4.25"), Entry("1", "012095", "", 0, 0, "50"),
         Entry("2", "011595", "CR9", 0, 0, "5")});
    Lines expected = PlainHeading(1);
    // A charge at column 1, the next from column 40; a department name without
    // its surrounding blanks, cut to 8; no pieces column for 0 pieces.
    expected.push_back(
        "01/10     A123 DRY CLEA    3   12.50   01/12      B77 LAUNDRY          7.00");
    // A payment right after a left-column entry: from column 40, then a blank line.
    expected.push_back(
        "01/14 23456789   DB             4.25   01/20 Payment-Thank You       -50.00");
    expected.push_back("");
    // An odd last entry: its line is ended by the first filling blank line.
    expected.push_back("01/15      CR9   CR            -5.00   ");
    Append(expected, Blank(20));
    Append(expected, PlainFoot());
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(session->statement.StatementGoesOut);
    EXPECT_EQ(session->PaymentText, "Payment-Thank You");
}

TEST_F(StatementPrinterTest, PrePrintedPageWithNoticesAndMessageRecord) {
    session->settings.StmtNumbers[2] = 0;
    session->run.PastDueNotice = true;
    session->run.PtdFcNotice = true;
    data::CustomerRecord c = Smith();
    c.TermsCode = "0";
    c.MessageCode = "3";
    c.Address2 = "APT 4";
    c.Zip = "01101";
    c.PtdFinanceCharges = N("2.25");
    const Lines lines = Statement(c);

    Lines expected = Blank(3);
    expected.push_back(At({{66, "  1"}}));
    expected.push_back("");
    expected.push_back(At({{64, "01/31/95"}}));
    expected.push_back("");
    // Due upon receipt: the first 17 characters of the text, no next billing line.
    expected.push_back(At({{55, " Due Upon Receipt"}}));
    Append(expected, Blank(4));
    expected.push_back(B(4) + P("JOHN SMITH", 30));
    expected.push_back(B(4) + P("12 ELM STREET", 35) + B(6) + P("5551234-B7", 14) + "     $175.50");
    expected.push_back(B(4) + P("APT 4", 32));
    expected.push_back(B(4) + P("SPRINGFIELD, MA.   01101", 32));
    Append(expected, Blank(6));
    expected.push_back(kSmithTotals);
    Append(expected, Blank(3));
    // No entries: the past-due notice, then the item area filled to its end.
    expected.push_back("YOUR ACCOUNT IS PAST DUE");
    Append(expected, Blank(23));
    // The foot of pre-printed forms.
    expected.push_back("");
    expected.push_back("    Finance charges this period:      $2.25");
    Append(expected, Blank(2));
    expected.push_back(B(24) + "Thank you for your business");
    expected.push_back(B(24) + "Our new branch opens in March");
    expected.push_back("");
    expected.push_back("");
    expected.push_back(At({{64, "02/28/95"}}));
    // "_%" prints the percent sign: each rate field is followed by "%".
    expected.push_back(B(26) + "18.00%" + B(26) + " 1.50%");
    expected.push_back("\f");
    EXPECT_EQ(lines, expected);
}

TEST_F(StatementPrinterTest, CreditBalanceNoticeAndNoFinanceChargeTerms) {
    session->run.CreditOnly = true;
    session->run.PastDueNotice =
        true;  // a credit-only run never sets it; shown here it still prints
    data::CustomerRecord c = Smith();
    c.CurrentBalance = N("-12.3");
    c.PreviousBalance = N("0");
    c.FinanceChargeToggle = "N";
    const Lines lines = Statement(c);
    ASSERT_EQ(lines.size(), 26u + 24u + 9u);
    EXPECT_EQ(lines[13],
              B(4) + P("12 ELM STREET", 35) + B(6) + P("5551234-B7", 14) + "     -$12.30");
    // The past-due notice needs a previous balance; the credit notice stands first.
    EXPECT_EQ(lines[26], "* CREDIT BALANCE DUE - NO PAYMENT REQUIRED *");
    for (std::size_t i = 27; i < 50; ++i) EXPECT_EQ(lines[i], "") << i;
    // No finance-charge terms: the underline rule is followed by the form feed.
    EXPECT_EQ(lines[57], kOn + k75 + kOff);
    EXPECT_EQ(lines[58], "\f");
}

// Amounts of payments and credits print negated; the others as stored.
TEST_F(StatementPrinterTest, AmountSignsAndPaymentLayout) {
    const struct {
        std::string type;
        std::string line;
    } cases[] = {
        {"1", "01/20 Payment-Thank You       -12.00"},
        {"2", "01/20      T-1   CR           -12.00   "},
        {"3", "01/20      T-1   DB            12.00   "},
        {"4", "01/20      T-1 DRY CLEA        12.00   "},
        // Before any payment of the program run the payment text is empty.
        {"5", "01/20                          12.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + c.type);
        testing::StatementInstallation one;
        WriteTables(one);
        data::CustomerRecord customer = Smith();
        const int record = one.AddCustomer(customer);
        one.AddItem(customer.Code, "1", Entry(c.type, "012095", "T-1", 0, 0, "12"));
        one.OpenFiles();
        one.PrintFor(record);
        const Lines lines = one.PrintedLines();
        ASSERT_GT(lines.size(), 27u);
        EXPECT_EQ(lines[26], c.line);
        // A payment-layout line is followed by its blank line and 22 more.
        const std::size_t area = c.type == "1" || c.type == "5" ? 2u + 22u : 1u + 23u;
        EXPECT_EQ(lines.size(), 26u + area + PlainFoot().size());
    }
}

// A code read with a leading blank (a name code, kept whole) finds the
// entries filed under it: the item keys hold the code without that blank.
TEST_F(StatementPrinterTest, CodeWithALeadingBlankFindsItsEntries) {
    WriteTables(*this);
    data::CustomerRecord customer = Smith();
    customer.Code = " OBRIEN PA";
    const int record = AddCustomer(customer);
    AddItem(customer.Code, "1", Entry("4", "012095", "T-1", 0, 0, "12"));
    OpenFiles();
    PrintFor(record);
    ASSERT_EQ(session->data.customerState.Customer.Code, " OBRIEN PA");
    EXPECT_EQ(session->runState.ItemKeyCode, "OBRIEN PA ");
    const Lines lines = PrintedLines();
    ASSERT_GT(lines.size(), 27u);
    EXPECT_EQ(lines[26], "01/20      T-1 DRY CLEA        12.00   ");
}

// The payment text is kept for the program run: a type "5" entry of a later
// statement prints it.
TEST_F(StatementPrinterTest, PaymentTextLastsForTheRun) {
    data::CustomerRecord first = Smith();
    data::CustomerRecord second = Smith();
    second.Code = "5559876";
    const int r1 = AddCustomer(first);
    const int r2 = AddCustomer(second);
    AddItem(first.Code, "1", Entry("1", "011895", "", 0, 0, "20"));
    AddItem(second.Code, "1", Entry("5", "012295", "", 0, 0, "3.5"));
    OpenFiles();
    PrintFor(r1);
    PrintFor(r2);
    const Lines lines = PrintedLines();
    const std::size_t page = 26 + 24 + PlainFoot().size();
    ASSERT_EQ(lines.size(), 2 * page);
    EXPECT_EQ(lines[26], "01/18 Payment-Thank You       -20.00");
    EXPECT_EQ(lines[page + 26], "01/22 Payment-Thank You         3.50");
}

// The terms and message tables are read at their first use in a run and
// kept for it: tables changed during a run show only in the next run.
TEST_F(StatementPrinterTest, TheTablesAreReadOnceARun) {
    data::CustomerRecord c = Smith();
    c.MessageCode = "3";
    const int record = AddCustomer(c);
    OpenFiles();
    PrintFor(record);
    data::TermsRecord net60;
    data::InitTermsRecord(net60);
    net60.TermsNetDays = "60";
    SetTerms({net60, net60});
    data::MessageRecord other;
    other.MessageLine1 = "Closed on Mondays";
    SetMessages({other, other, other});
    PrintFor(record);
    session->runState = RunState{};  // the next run
    PrintFor(record);
    const Lines lines = PrintedLines();
    const std::size_t page = 26 + 24 + PlainFoot().size();
    ASSERT_EQ(lines.size(), 3 * page);
    auto holds = [&](std::size_t statement, const std::string& text) {
        for (std::size_t i = statement * page; i < (statement + 1) * page; ++i)
            if (lines[i].find(text) != std::string::npos) return true;
        return false;
    };
    for (std::size_t statement : {0, 1}) {
        EXPECT_TRUE(holds(statement, "Terms: 2/10 Net 30 Days")) << statement;
        EXPECT_TRUE(holds(statement, "Thank you for your business")) << statement;
    }
    EXPECT_TRUE(holds(2, "Terms: Net 60 Days"));
    EXPECT_TRUE(holds(2, "Closed on Mondays"));
    EXPECT_FALSE(holds(2, "Thank you for your business"));
}

// 24 full lines fill the item area: the 49th charge starts page 2 with the
// whole heading (page 2) and the whole foot on each page.
TEST_F(StatementPrinterTest, PageBreakAfterTwentyFourLines) {
    std::vector<data::ItemRecord> items;
    for (int i = 1; i <= 50; ++i)
        items.push_back(Entry("4", "010295", "T" + std::to_string(i), 0, 0, std::to_string(i)));
    const Lines lines = Statement(Smith(), items);
    // Ticket "T<i>" right-justified in 8, no pieces, the amount in 8.
    const auto entry = [](int i) {
        const std::string ticket = "T" + std::to_string(i);
        const std::string amount = std::to_string(i) + ".00";
        return "01/02 " + B(8 - static_cast<int>(ticket.size())) + ticket + " DRY CLEA " + B(4) +
               B(8 - static_cast<int>(amount.size())) + amount;
    };
    EXPECT_EQ(entry(1), "01/02       T1 DRY CLEA         1.00");
    const Lines foot = PlainFoot();
    Lines expected = PlainHeading(1);
    for (int i = 1; i <= 48; i += 2) expected.push_back(entry(i) + "   " + entry(i + 1));
    Append(expected, foot);
    Append(expected, PlainHeading(2));
    expected.push_back(entry(49) + "   " + entry(50));
    Append(expected, Blank(23));
    Append(expected, foot);
    EXPECT_EQ(lines, expected);
}

// A payment taking BodyLines from 24 to 26 makes that page's item area 25
// lines long; the next entry then starts page 2.
TEST_F(StatementPrinterTest, PaymentAtTheEndOfTheItemAreaMakesItLonger) {
    std::vector<data::ItemRecord> items;
    for (int i = 0; i < 46; ++i) items.push_back(Entry("4", "010295", "", 0, 0, "1"));
    items.push_back(Entry("1", "011095", "", 0, 0, "9"));
    items.push_back(Entry("4", "011195", "LAST", 0, 0, "2"));
    const Lines lines = Statement(Smith(), items);
    const std::size_t foot1 = 26 + 25;
    ASSERT_GT(lines.size(), foot1 + 11 + 27);
    EXPECT_EQ(lines[26 + 23], "01/10 Payment-Thank You        -9.00");
    EXPECT_EQ(lines[26 + 24], "");
    EXPECT_EQ(lines[foot1 + 10], "\f");
    EXPECT_EQ(lines[foot1 + 11 + 3], At({{58, "Page:  2"}}));
    EXPECT_EQ(lines[foot1 + 11 + 26], "01/11     LAST DRY CLEA         2.00   ");
}

// With the pause on pre-printed forms the program beeps and waits for Esc
// after every page, the pages inside a statement included.
TEST_F(StatementPrinterTest, PauseOnPrePrintedFormsWaitsAfterEveryPage) {
    session->settings.StmtNumbers[2] = 0;
    session->run.PauseEach = true;
    std::vector<data::ItemRecord> items;
    for (int i = 0; i < 49; ++i) items.push_back(Entry("4", "010295", "", 0, 0, "1"));
    keys->Type("p").Codes({"27", "27"});
    const Lines lines = Statement(Smith(), items);
    EXPECT_EQ(Bells(), 2);
    EXPECT_EQ(keys->events.size(), 0u);
    int formFeeds = 0;
    for (const auto& line : lines) formFeeds += line == "\f";
    EXPECT_EQ(formFeeds, 2);
    EXPECT_NE(KeyBar().find(" PRINT PAUSED... "), std::string::npos);
}

// Each pause finds the pages printed before it already on the printer, though
// the print job is still open.
TEST_F(StatementPrinterTest, APauseFindsItsPagesOnThePrinter) {
    session->settings.StmtNumbers[2] = 0;
    session->run.PauseEach = true;
    std::vector<data::ItemRecord> items;
    for (int i = 0; i < 49; ++i) items.push_back(Entry("4", "010295", "", 0, 0, "1"));
    std::vector<std::size_t> formFeedsAtKeys;
    keys->onRead = [&] {
        const std::string printed = Printed();
        formFeedsAtKeys.push_back(std::count(printed.begin(), printed.end(), '\f'));
    };
    keys->Type("p").Codes({"27", "27"});
    Statement(Smith(), items);
    // The print-or-skip answer before the first page, then one Esc per page.
    EXPECT_EQ(formFeedsAtKeys, (std::vector<std::size_t>{0, 1, 2}));
}

// The print-or-skip prompt: P prints, S skips, Esc cancels the run; any
// other answer is asked again.
TEST_F(StatementPrinterTest, PrintOrSkipPrompt) {
    const struct {
        std::vector<const char*> keys;  // key codes
        bool printed;
        bool cancelled;
    } cases[] = {
        {{"120", "112"}, true, false},  // "x" asked again, then "p"
        {{"83"}, false, false},         // "S"
        {{"27"}, false, true},          // Esc
    };
    for (const auto& c : cases) {
        testing::StatementInstallation one;
        WriteTables(one);
        one.session->run.PauseEach = true;
        for (const char* key : c.keys) one.keys->Codes({key});
        const int record = one.AddCustomer(Smith());
        one.OpenFiles();
        one.PrintFor(record);
        EXPECT_EQ(!one.Printed().empty(), c.printed);
        EXPECT_EQ(one.session->statement.StatementGoesOut, c.printed);
        EXPECT_EQ(one.session->runState.RunCancelled, c.cancelled);
        EXPECT_EQ(one.keys->events.size(), 0u);
        EXPECT_NE(one.KeyBar().find("<P>=print      <S>=skip      <Esc>=cancel"),
                  std::string::npos);
        // The customer panel stands in the box of rows 2 to 5.
        EXPECT_EQ(one.ScreenRow(3).substr(4, 11), "Code:555-12");
        EXPECT_EQ(one.ScreenRow(3).substr(24, 17), "Balance:   175.50");
        EXPECT_EQ(one.ScreenRow(3).substr(44, 11), "Bill Cyc:  ");
        EXPECT_EQ(one.ScreenRow(3).substr(59, 11), "Term Code:2");
        EXPECT_EQ(one.ScreenRow(4).substr(4, 16), "Name:SMITH JOHN ");
        EXPECT_EQ(one.ScreenRow(4).substr(59, 11), "Fin. Chrg:Y");
    }
}

// The code on the customer panel: a code whose first 7 characters read as a
// number other than 0, decimals included, shows as a telephone number; any
// other as a name key.
TEST(PanelCodeText, TelephoneOrNameKey) {
    const struct {
        const char* code;
        const char* shown;
    } cases[] = {
        {"5551234", "555-1234   "},    {"5550199B", "555-0199B  "},   {"0.12345", "0.1-2345   "},
        {"SMITH  JOH", "SMITH   JOH"}, {"0000000ABC", "0000000 ABC"},
    };
    for (const auto& c : cases) EXPECT_EQ(PanelCodeText(c.code), c.shown) << c.code;
}

// Who gets a statement: balances 0 and below 0.02 never; credits only in a
// credit-only run, which prints no positive balance; a cycle run only its cycle.
TEST_F(StatementPrinterTest, StatementWantedRule) {
    const struct {
        const char* balance;
        bool creditOnly;
        bool everyone;
        const char* cycle;
        bool wanted;
    } cases[] = {
        {"0", false, true, "  ", false},  {".01", false, true, "  ", false},
        {".02", false, true, "  ", true}, {"-5", false, true, "  ", false},
        {"-5", true, true, "  ", true},   {"5", true, true, "  ", false},
        {"-.01", true, true, "  ", true}, {"5", false, false, " 1", true},
        {"5", false, false, " 2", false},
    };
    data::CustomerRecord& c = session->data.customerState.Customer;
    c = Smith();
    c.BillCycle = "1";
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.balance) + " cycle " + k.cycle);
        c.CurrentBalance = N(k.balance);
        session->run.CreditOnly = k.creditOnly;
        session->runState.EveryoneRun = k.everyone;
        session->runState.CycleCode = k.cycle;
        EXPECT_EQ(StatementWanted(*session), k.wanted);
    }
    // A refused customer gets nothing shown or printed.
    c.CurrentBalance = N(".01");
    session->runState.EveryoneRun = true;
    session->run.CreditOnly = false;
    session->ctx.screen.video.ClearRect(1, 1, 25, 80);
    PrintStatement(*session);
    session->data.printer.EndJob();
    EXPECT_FALSE(session->statement.StatementGoesOut);
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(ScreenRow(3), B(80));
}

// The terms column of plain paper: "Terms: " + the text right-justified in
// 24, and "Date:" placed with its colon under the colon of "Terms:".
TEST(PlainTermsColumnTest, ColonsStandOneAboveTheOther) {
    const struct {
        std::string terms;
        std::string text;
        std::string date;
    } cases[] = {
        {"Net 30 Days", "      Terms: Net 30 Days", "       Date: 01/31/95"},
        {"2/10 Net 30 Days", " Terms: 2/10 Net 30 Days", "  Date: 01/31/95"},
        // Shorter than 8: padded to 8 and a colon added.
        {"", "        Terms:         :", "         Date: 01/31/95"},
        {"Net 5", "        Terms: Net 5   :", "         Date: 01/31/95"},
        // Due upon receipt: without its surrounding blanks, so "Terms:" stays whole.
        {" Due Upon Receipt ", " Terms: Due Upon Receipt", "  Date: 01/31/95"},
        // Too long for 24 columns: kept whole, never cut.
        {"12.5/10 Net 120 Days", "Terms: 12.5/10 Net 120 Days", " Date: 01/31/95"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terms);
        const TermsColumn column = PlainTermsColumn(c.terms, "01/31/95");
        EXPECT_EQ(column.Text, c.text);
        EXPECT_EQ(column.HeadingDate, c.date);
        EXPECT_EQ(column.Text.find(':'), column.HeadingDate.find(':'));
    }
}

TEST(CustomerAddressTest, NameAndAddressLines) {
    data::CustomerRecord c = AccountCustomer("5551234", "SMITH", "  ");
    EXPECT_EQ(CustomerNameText(c), "SMITH");
    c.FirstName = "ANN";
    EXPECT_EQ(CustomerNameText(c), "ANN SMITH");
    c.City = "SALEM";
    c.State = "OR";
    c.Zip = "97301";
    c.Address2 = " ";
    AddressLines lines = CustomerAddressLines(c);
    EXPECT_EQ(lines.Second, "SALEM, OR.   97301");
    EXPECT_EQ(lines.City, "");
    c.Address2 = "PO BOX 9";
    c.Zip = "973011234";
    lines = CustomerAddressLines(c);
    EXPECT_EQ(lines.Second, "PO BOX 9");
    EXPECT_EQ(lines.City, "SALEM, OR.   97301-1234");
}

// Without a second business address line the city line moves up to line 7.
TEST_F(StatementPrinterTest, BusinessCityLineMovesUp) {
    ctx->shared.SiteInfo[frame::kSiteAddress2] = "  ";
    const Lines lines = Statement(Smith());
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[6], B(4) + P("Springfield  MA    01101", 37));
    EXPECT_EQ(lines[7], B(4) + P("", 37) + B(6) + P(" Terms: 2/10 Net 30 Days", 37) + B(6));
}

}  // namespace
}  // namespace kw::stmprt
