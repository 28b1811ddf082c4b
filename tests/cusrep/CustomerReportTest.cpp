// Customer report printouts, compared line by line with texts written out by
// hand from the templates: headings, the blocks of each format, the page
// breaks, the summary page and the closing lines.
#include <gtest/gtest.h>

#include <utility>

#include "cusrep/ReportFixture.h"
#include "cusrep/ReportHeading.h"
#include "cusrep/ReportRun.h"
#include "print/PrinterControl.h"
#include "support/LineText.h"

namespace kw::cusrep {
namespace {

using base::DecimalReal;
using ::kw::test::At;
using ::kw::test::P;
using testing::MakeCustomer;

const std::string kDashes(124, '-');
const std::string kStars = std::string(53, ' ') + "*  *  *  *  *  *";

// The four heading lines of a page.
std::vector<std::string> Heading(const std::string& sortLine, size_t titleColumn,
                                 const std::string& title, const std::string& page,
                                 const std::string& includeLine, size_t selectionColumn,
                                 const std::string& selection) {
    return {At({{1, "TIME: 9:05 AM"}, {54, "Kingsway Cleaners"}, {110, "DATE: 12/22/86"}}),
            At({{1, sortLine}, {titleColumn, title}, {110, "PAGE: " + page}}),
            At({{1, includeLine}, {selectionColumn, selection}}), kDashes};
}

DecimalReal N(const char* text) { return DecimalReal::FromText(text); }

class CustomerReportTest : public testing::ReportFixture {
  protected:
    // The lines printed before the first form feed after the first line.
    size_t FirstPageLength() const {
        const auto lines = PrintedLines();
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i] == "\f") return i;
        }
        return lines.size();
    }
    size_t FormFeeds() const {
        size_t n = 0;
        for (const auto& line : PrintedLines()) n += line == "\f";
        return n;
    }
    // A numbered customer of a kind: codes in order of the numbers.
    static data::CustomerRecord Numbered(int n, const std::string& type,
                                         const std::string& city = "BOSTON") {
        return MakeCustomer(std::to_string(5550000 + n), "NAME" + std::to_string(n), type, city);
    }
};

TEST_F(CustomerReportTest, AddressDetailArForCashAndAccountCustomers) {
    data::CustomerRecord a = MakeCustomer("5551234", "SMITH", "A", "BOSTON");
    a.FirstName = "JOHN";
    a.Address1 = "12 ELM ST";
    a.Address2 = "APT 4";
    a.State = "MA";
    a.Zip = "02110";
    a.Route = "R1";
    a.BillCycle = "3";
    a.Release = "D";
    a.MessageCode = "5";
    a.TermsCode = "2";
    a.TaxCode = "1";
    a.CreditLimitCode = "4";
    a.Reference = "REF-1";
    a.RollDate = "010187";
    a.LastPaymentDate = "121586";
    a.FinanceChargeToggle = "Y";
    a.CurrentPayments = N("25");
    a.YtdSales = N("1234.5");
    a.YtdPieces = N("321");
    a.PtdSales = N("100");
    a.PtdPieces = N("12");
    a.PtdFinanceCharges = N("1.5");
    a.PreviousBalance = N("200");
    a.CurrentBalance = N("175.5");
    a.Age1 = N("50");
    a.Age2 = N("25.25");
    a.Age3 = N("10");
    a.YtdFinanceCharges = N("3");
    a.CurrentFinanceCharges = N(".75");
    data::CustomerRecord c = MakeCustomer("5550001", "JONES", "C", "BOSTON");
    c.FirstName = "MARY";
    c.State = "MA";
    c.PtdSales = N("50.25");
    c.YtdSales = N("600");
    c.PtdPieces = N("3");
    c.YtdPieces = N("30");
    c.PreviousBalance = N("99");  // a cash customer's balance is in no A/R total
    c.Age1 = N("99");
    AddCustomer(a);
    AddCustomer(c);
    session->choices.ReportFormat = 5;
    RunReport(*session);

    const std::string include = "INCL: XX=O+(ALL=Y)(PU=N)(DI=N)";
    std::vector<std::string> expected = Heading("SORT: CODE > ", 51, "ADDRESS - DETAIL - A/R", " 1",
                                                include, 99, "CASH & ACCOUNT CUSTOMERS");
    const std::vector<std::string> body = {
        // The cash customer: address and detail, no A/R block.
        P("5550001", 10) + "  " + P("JONES MARY", 32) + " " + P("", 25) + "  " +
            P("BOSTON MA", 25) + "   Refer:" + P("", 15),
        std::string(45, ' ') + P("", 25) + "  " + P("", 11) + "    Acc Rep:12   Class:NW" +
            "   Route:" + P("", 6),
        "            Type:C     Class:NW  Release:P     Tax:0    Ptd Sales :    50.25" +
            std::string("   Ytd Sales :   600.00   Lst Payment:00/00/00 "),
        "             Rep:12    Route:               Branch:7    Ptd Pieces:        3" +
            std::string("   Ytd Pieces:       30"),
        kDashes,
        // The account customer: address, detail and A/R.
        P("5551234", 10) + "  " + P("SMITH JOHN", 32) + " " + P("12 ELM ST", 25) + "  " +
            P("BOSTON MA", 25) + "   Refer:" + P("REF-1", 15),
        std::string(45, ' ') + P("APT 4", 25) + "  " + P("02110", 11) +
            "    Acc Rep:12   Class:NW   Route:R1    ",
        "            Type:A     Class:NW  Release:D     Tax:1    Ptd Sales :   100.00" +
            std::string("   Ytd Sales :  1234.50   Lst Payment:12/15/86 "),
        "             Rep:12    Route:R1             Branch:7    Ptd Pieces:       12" +
            std::string("   Ytd Pieces:      321"),
        "            BCyc:3     Terms:2   Credit :4   B Mes:5        Ptd FC:     1.50" +
            std::string("   Cur Pmnts :    25.00   Prev Bal:    200.00"),
        "              Finance Charges?: Y        Cur FC:     0.75   Ytd FC:     3.00" +
            std::string("   Cur Chrgs :     0.00    Cur Bal:    175.50"),
        std::string(13, ' ') + "  Roll Date:01/01/87         Age 1:    50.00    Age 2:    25.25" +
            "        Age 3:    10.00  Total Age:     85.25",
        kDashes,
        "\f",
    };
    expected.insert(expected.end(), body.begin(), body.end());
    const auto summaryHeading = Heading("SORT: CODE > ", 51, "CUSTOMER SUMMARY TOTALS", " 2",
                                        include, 99, "CASH & ACCOUNT CUSTOMERS");
    expected.insert(expected.end(), summaryHeading.begin(), summaryHeading.end());
    const std::vector<std::string> summary = {
        "                                             AVERAGE",
        "CUSTOMERS COUNTED                    2       CUSTOMER",
        "",
        "        Total Ptd Sales:        150.25          75.13",
        "        Total Ytd Sales:      1,834.50         917.25",
        "",
        "       Total Ptd Pieces:            15              8",
        "       Total Ytd Pieces:           351            176",
        "",
        "",
        "                                             AVERAGE",
        "A/R CUSTOMERS COUNTED                1    A/R CUSTOMER",
        "",
        "Total Previous Balances:        200.00         200.00",
        " Total Current Payments:         25.00          25.00",
        "  Total Current Charges:          0.00           0.00",
        "Total Cur Finance Chrgs:          0.75           0.75",
        "",
        " Total Current Balances:        175.50         175.50",
        "",
        "Total Ytd Finance Chrgs:          3.00           3.00",
        "Total Ptd Finance Chrgs:          1.50           1.50",
        "",
        "        Total Aging 30 :         50.00          50.00",
        "        Total Aging 60 :         25.25          25.25",
        "        Total Aging 90 :         10.00          10.00",
        "",
        "        Total Aging    :         85.25          85.25",
        "",
        kDashes,
        "",
        kStars,
        "",
        "\f",
    };
    expected.insert(expected.end(), summary.begin(), summary.end());
    const auto lines = PrintedLines();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i;
}

TEST_F(CustomerReportTest, ArPartOfTheSummary) {
    struct Case {
        std::string name;
        int format, selection;
        int arLines;                               // lines of the customer's A/R block
        std::vector<std::string> tailAfterPieces;  // the lines after "Total Ytd Pieces"
    };
    const std::vector<std::string> closing = {"", kStars, "", "\f"};
    std::vector<std::string> zeroAr = {
        "", "", "                                             AVERAGE",
        "A/R CUSTOMERS COUNTED                0    A/R CUSTOMER", ""};
    for (const char* label :
         {"Total Previous Balances:", " Total Current Payments:", "  Total Current Charges:",
          "Total Cur Finance Chrgs:", "", " Total Current Balances:", "",
          "Total Ytd Finance Chrgs:", "Total Ptd Finance Chrgs:", "",
          "        Total Aging 30 :", "        Total Aging 60 :", "        Total Aging 90 :", "",
          "        Total Aging    :", ""}) {
        // No A/R customer: the count is taken as 1 for the averages.
        zeroAr.push_back(*label ? std::string(label) + "          0.00           0.00" : "");
    }
    zeroAr.push_back(kDashes);
    zeroAr.insert(zeroAr.end(), closing.begin(), closing.end());
    const std::vector<Case> cases = {
        {"address - A/R for cash customers: no A/R part", 4, 1, 3, closing},
        {"cash and account customers, none of them account customers", 4, 3, 0, zeroAr},
    };
    for (const auto& c : cases) {
        testing::ReportInstallation run;
        run.AddCustomer(Numbered(1, "C"));
        run.session->choices.ReportFormat = c.format;
        run.session->choices.CustomerSelection = c.selection;
        RunReport(*run.session);
        const auto lines = run.PrintedLines();
        int arLines = 0;
        for (const auto& line : lines) {
            arLines += line.find("BCyc:") != std::string::npos ||
                       line.find("Finance Charges?:") != std::string::npos ||
                       line.find("Roll Date:") != std::string::npos;
        }
        EXPECT_EQ(arLines, c.arLines) << c.name;
        size_t pieces = 0;
        while (pieces < lines.size() && lines[pieces].find("Total Ytd Pieces") == std::string::npos)
            ++pieces;
        ASSERT_LT(pieces, lines.size()) << c.name;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + pieces + 1, lines.end()),
                  c.tailAfterPieces)
            << c.name;
    }
}

TEST_F(CustomerReportTest, PageIsFullAfterLine56) {
    struct Case {
        std::string kinds;  // the customers in code order: A account, C cash
        size_t firstPage;   // lines printed before the first form feed
        int nextCustomer;   // the first customer of the second page
    };
    // Format 5 for cash and account customers: an account customer takes 8
    // lines with its dash line, a cash customer 5; the heading 4.
    const std::vector<Case> cases = {
        // 4 + 4 x 8 + 4 x 5 = 56: the ninth block starts at 56 and is printed whole.
        {"AAAACCCCAA", 64, 10},
        // 4 + 6 x 8 + 5 = 57: the page is full after the seventh block.
        {"AAAAAACAA", 57, 8},
        {"CCCCCCCCCCCA", 59, 12},  // 4 + 11 x 5 = 59 > 56 after the eleventh
    };
    for (const auto& c : cases) {
        testing::ReportInstallation run;
        for (size_t i = 0; i < c.kinds.size(); ++i)
            run.AddCustomer(Numbered(static_cast<int>(i + 1), std::string(1, c.kinds[i])));
        run.session->choices.ReportFormat = 5;
        RunReport(*run.session);
        const auto lines = run.PrintedLines();
        size_t firstFeed = 1;
        while (firstFeed < lines.size() && lines[firstFeed] != "\f") ++firstFeed;
        EXPECT_EQ(firstFeed, c.firstPage) << c.kinds;
        EXPECT_EQ(lines[firstFeed - 1], kDashes) << c.kinds;  // the last block ended the page
        // The next page starts with its heading and the next customer.
        ASSERT_GT(lines.size(), firstFeed + 6);
        EXPECT_EQ(lines[firstFeed + 2].substr(110 - 1), "PAGE:  2") << c.kinds;
        EXPECT_EQ(lines[firstFeed + 5].substr(0, 10),
                  P(std::to_string(5550000 + c.nextCustomer), 10))
            << c.kinds;
    }
}

TEST_F(CustomerReportTest, NoPageHoldsOnlyItsHeading) {
    struct Case {
        std::string name;
        std::string kinds;               // the customers in code order: A account, C cash
        bool pageEject;                  // page eject on a change of the city (all in BOSTON)
        std::vector<size_t> pageStarts;  // the line of each form feed before the closing one
        std::string summaryPage;
    };
    // Format 3 for cash customers: 5 lines a customer with its dash line;
    // 4 + 11 x 5 = 59 fills the first page with the eleventh customer. A full
    // page is followed by a new one only when something is printed on it.
    const std::vector<Case> cases = {
        {"the last customer fills the page", "CCCCCCCCCCC", false, {59}, " 2"},
        {"only skipped customers after a full page", "CCCCCCCCCCCAA", false, {59}, " 2"},
        // Page eject: the run starts with its form feed.
        {"page eject on, the last customer fills the page", "CCCCCCCCCCC", true, {0, 60}, " 2"},
        {"a full page, then one more customer", "CCCCCCCCCCCAC", false, {59, 69}, " 3"},
    };
    for (const auto& c : cases) {
        testing::ReportInstallation run;
        for (size_t i = 0; i < c.kinds.size(); ++i)
            run.AddCustomer(Numbered(static_cast<int>(i + 1), std::string(1, c.kinds[i])));
        run.session->choices.ReportFormat = 3;
        run.session->choices.CustomerSelection = 1;
        run.session->choices.PageEjectOnChange = c.pageEject;
        run.session->choices.SortChoice[1] = c.pageEject ? "3" : "1";
        RunReport(*run.session);
        const auto lines = run.PrintedLines();
        std::vector<size_t> feeds;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i] == "\f") feeds.push_back(i);
        }
        EXPECT_EQ(feeds, c.pageStarts) << c.name;
        ASSERT_FALSE(feeds.empty()) << c.name;
        ASSERT_GT(lines.size(), feeds.back() + 6) << c.name;
        EXPECT_EQ(lines[feeds.back() + 2],
                  At({{1, std::string("SORT: ") + (c.pageEject ? "CITY" : "CODE") + " > "},
                      {51, "CUSTOMER SUMMARY TOTALS"},
                      {110, "PAGE: " + c.summaryPage}}))
            << c.name;
        EXPECT_EQ(lines[feeds.back() + 5], "                                             AVERAGE")
            << c.name;
    }
}

TEST_F(CustomerReportTest, PageEjectOnChangeOfTheFirstKey) {
    struct Case {
        std::string name;
        std::string sortKey;
        std::vector<std::string> cities;  // in sorted order of the key
        std::vector<size_t> pageStarts;   // the line of each form feed
    };
    std::vector<std::string> eighteenThenTwo(18, "BOSTON");
    eighteenThenTwo.push_back("CAMBRIDGE");
    eighteenThenTwo.push_back("CAMBRIDGE");
    const std::vector<Case> cases = {
        // The run starts with a form feed and the heading (the paper need not
        // stand at the top of a form); each change of city starts a page, the
        // same city stays on one.
        {"city", "3", {"BOSTON", "BOSTON", "CAMBRIDGE", "DEDHAM"}, {0, 11, 19, 27}},
        // By code: the first page's form feed and heading, then no breaks but the summary's.
        {"code", "1", {"DEDHAM", "BOSTON", "CAMBRIDGE"}, {0, 14}},
        // A page that is full when the city changes: the new city starts on the
        // fresh page, with no page holding only its heading.
        {"city after a full page", "3", eighteenThenTwo, {0, 59, 70}},
    };
    for (const auto& c : cases) {
        testing::ReportInstallation run;
        for (size_t i = 0; i < c.cities.size(); ++i)
            run.AddCustomer(Numbered(static_cast<int>(i + 1), "A", c.cities[i]));
        run.session->choices.SortChoice[1] = c.sortKey;
        run.session->choices.PageEjectOnChange = true;
        RunReport(*run.session);
        const auto lines = run.PrintedLines();
        std::vector<size_t> feeds;
        for (size_t i = 0; i + 4 < lines.size(); ++i) {
            if (lines[i] != "\f") continue;
            feeds.push_back(i);
            EXPECT_EQ(lines[i + 1].substr(0, 5), "TIME:") << c.name << " " << i;
        }
        EXPECT_EQ(feeds, c.pageStarts) << c.name;
        EXPECT_EQ(lines[0], "\f") << "the run starts with a form feed";
        EXPECT_EQ(lines[1].substr(0, 5), "TIME:") << c.name;
    }
}

// Every option of the sort menu as the first key, with page eject on change:
// three customers stored as (second value, first value, first value) of the
// key's field. The fourteen break fields start a page where the value
// changes; Code, Name and Ytd Sales break only on full pages.
TEST_F(CustomerReportTest, PageEjectOnChangeOfEverySortField) {
    using Set = void (*)(data::CustomerRecord&, const std::string&);
    struct Case {
        std::string option, name;
        Set set;
        std::string first, second;
        bool breaks;
    };
    const std::vector<Case> cases = {
        {"1", "CODE", [](data::CustomerRecord&, const std::string&) {}, "", "", false},
        {"2", "NAME", [](data::CustomerRecord& c, const std::string& v) { c.LastName = v; },
         "ADAMS", "BAKER", false},
        {"3", "CITY", [](data::CustomerRecord& c, const std::string& v) { c.City = v; }, "BOSTON",
         "DEDHAM", true},
        {"4", "ZIP", [](data::CustomerRecord& c, const std::string& v) { c.Zip = v; }, "02108",
         "02139", true},
        {"5", "RELEASE", [](data::CustomerRecord& c, const std::string& v) { c.Release = v; }, "D",
         "P", true},
        {"6", "BRANCH", [](data::CustomerRecord& c, const std::string& v) { c.Branch = v; }, "1",
         "2", true},
        {"7", "TAX", [](data::CustomerRecord& c, const std::string& v) { c.TaxCode = v; }, "1", "2",
         true},
        {"8", "CLASS", [](data::CustomerRecord& c, const std::string& v) { c.ClassCode = v; }, "AA",
         "BB", true},
        {"9", "ACC REP", [](data::CustomerRecord& c, const std::string& v) { c.AccountRep = v; },
         "10", "11", true},
        {"10", "ROUTE", [](data::CustomerRecord& c, const std::string& v) { c.Route = v; }, "RT1",
         "RT2", true},
        {"11", "REFERENCE", [](data::CustomerRecord& c, const std::string& v) { c.Reference = v; },
         "REF A", "REF B", true},
        {"12", "YTD SALES",
         [](data::CustomerRecord& c, const std::string& v) { c.YtdSales = N(v.c_str()); }, "100",
         "200", false},
        {"13", "BILL CYC", [](data::CustomerRecord& c, const std::string& v) { c.BillCycle = v; },
         "1", "2", true},
        {"14", "TERMS", [](data::CustomerRecord& c, const std::string& v) { c.TermsCode = v; }, "1",
         "2", true},
        {"15", "MESSAGE", [](data::CustomerRecord& c, const std::string& v) { c.MessageCode = v; },
         "1", "2", true},
        {"16", "CRED LIM",
         [](data::CustomerRecord& c, const std::string& v) { c.CreditLimitCode = v; }, "1", "2",
         true},
        {"17", "F.C. TOG",
         [](data::CustomerRecord& c, const std::string& v) { c.FinanceChargeToggle = v; }, "N", "Y",
         true},
    };
    // Format 2: a customer is 3 lines under the 4-line heading. A break
    // between the second and third customer gives a page of two and a page
    // of one; without it the three share the first page.
    // The run starts with a form feed.
    const std::vector<size_t> withBreak = {0, 11, 19}, withoutBreak = {0, 14};
    for (const auto& c : cases) {
        testing::ReportInstallation run;
        const std::string values[] = {c.second, c.first, c.first};
        for (int i = 0; i < 3; ++i) {
            data::CustomerRecord customer = Numbered(i + 1, "A");
            c.set(customer, values[i]);
            run.AddCustomer(customer);
        }
        run.session->choices.SortChoice[1] = c.option;
        run.session->choices.PageEjectOnChange = true;
        RunReport(*run.session);
        const auto lines = run.PrintedLines();
        std::vector<size_t> feeds;
        for (size_t i = 0; i + 4 < lines.size(); ++i) {
            if (lines[i] == "\f") feeds.push_back(i);
        }
        EXPECT_EQ(feeds, c.breaks ? withBreak : withoutBreak) << c.name;
        ASSERT_GT(lines.size(), 2u) << c.name;
        EXPECT_EQ(lines[2].substr(0, 9 + c.name.size()), "SORT: " + c.name + " > ") << c.name;
    }
}

TEST_F(CustomerReportTest, PageEjectRunWithEveryCustomerSkippedPrintsNoHeading) {
    AddCustomer(Numbered(1, "A"));
    session->choices.CustomerSelection = 1;  // cash customers: the account customer is skipped
    session->choices.PageEjectOnChange = true;
    session->choices.SortChoice[1] = "3";
    RunReport(*session);
    EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"", kStars, "", "\f"}));
}

TEST_F(CustomerReportTest, IncludeLineOfTheHeading) {
    struct Case {
        std::vector<IncludeCondition> conditions;
        std::string printAll, pickUps, dropIns, completed, dueDate;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{}, "Y", "N", "N", "", "", "INCL: XX=O+(ALL=Y)(PU=N)(DI=N)"},
        {{{"1", "BOS"}, {"10", "500"}},
         "N",
         "Y",
         "Y",
         "Y",
         "123186",
         "INCL: XX=O+CITY=BOS+YTD SALES >=500+(ALL=N)(PU=Y)(DI=Y) (COMP=Y)(DD=12/31/86)"},
        {{{"2", "02110"}},
         "Y",
         "N",
         "Y",
         "N",
         "000000",
         "INCL: XX=O+ZIP CODE=02110+(ALL=Y)(PU=N)(DI=Y) (COMP=N)(DD=00/00/00)"},
    };
    for (const auto& c : cases) {
        testing::ReportInstallation run;
        data::CustomerRecord customer = Numbered(1, "A", "BOSTON");
        customer.Zip = "02110";
        customer.YtdSales = N("600");
        run.AddCustomer(customer);
        auto& choices = run.session->choices;
        choices.IncludeCount = 1 + static_cast<int>(c.conditions.size());
        for (size_t i = 0; i < c.conditions.size(); ++i)
            choices.IncludeChoice[i + 2] = c.conditions[i];
        choices.PrintAllCustomers = c.printAll;
        choices.ListPickUps = c.pickUps;
        choices.ListDropIns = c.dropIns;
        choices.CompletedOnly = c.completed;
        choices.DueDate = c.dueDate;
        choices.DueDateFilter = c.dueDate == "123186" ? "Y" : "N";
        RunReport(*run.session);
        const auto lines = run.PrintedLines();
        ASSERT_GT(lines.size(), 3u);
        EXPECT_EQ(lines[2], At({{1, c.line}, {99, "CASH & ACCOUNT CUSTOMERS"}}));
    }
}

// Where each printed line falls on the paper of 66-line forms: its line of
// the sheet (1 to 66). A form feed puts its line first on a new sheet; after
// the 66th line the paper runs onto the next sheet by itself.
std::vector<int> SheetLines(const std::vector<std::string>& lines) {
    std::vector<int> at;
    int line = 0;
    for (const std::string& text : lines) {
        line = text.find('\f') != std::string::npos || line == 66 ? 1 : line + 1;
        at.push_back(line);
    }
    return at;
}

// A run that includes on city, reference and zip, with drop-ins listed: the
// include text runs past the selection title's column, so it is printed
// whole on the third heading line and the title goes on the next line at its
// column. Page eject on the city, one city: the pages break when full. A
// customer that starts at line 56 runs past the form's end with the longer
// heading: the printer starts the next page where the paper runs onto the
// next sheet, so every page stands on a sheet of its own.
TEST_F(CustomerReportTest, LongIncludeTextPrintedWholeAtAPageBoundary) {
    testing::ReportInstallation run;
    // An account customer takes 10 lines with its empty line, drop-in line
    // and dash line, a cash customer 7: 4 + 10 + 6 x 7 = 56, then an account
    // customer from line 56.
    const std::string kinds = "ACCCCCCAAAAAAAA";
    for (size_t i = 0; i < kinds.size(); ++i) {
        data::CustomerRecord customer =
            Numbered(static_cast<int>(i + 1), std::string(1, kinds[i]), "SPRINGFIELDTOWN");
        customer.Reference = "REFERENCE-12345";
        customer.Zip = "021101234";
        run.AddCustomer(customer);
    }
    auto& choices = run.session->choices;
    choices.ReportFormat = 5;
    choices.IncludeCount = 4;
    choices.IncludeChoice[2] = {"1", "SPRINGFIELDTOWN"};
    choices.IncludeChoice[3] = {"9", "REFERENCE-12345"};
    choices.IncludeChoice[4] = {"2", "021101234"};
    choices.SortChoice[1] = "3";
    choices.PageEjectOnChange = true;
    choices.PrintAllCustomers = "Y";
    choices.ListPickUps = "N";
    choices.ListDropIns = "Y";
    choices.CompletedOnly = "N";
    choices.DueDate = "123186";
    choices.DueDateFilter = "Y";
    RunReport(*run.session);

    const std::string include =
        "INCL: XX=O+CITY=SPRINGFIELDTOWN+REF=REFERENCE-12345+ZIP CODE=021101234+(ALL=Y)(PU=N)"
        "(DI=Y) (COMP=N)(DD=12/31/86)";
    const std::string title = std::string(98, ' ') + "CASH & ACCOUNT CUSTOMERS";
    const auto lines = run.PrintedLines();
    const auto sheetLine = SheetLines(lines);
    std::vector<size_t> headings;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, 5, "TIME:") == 0) headings.push_back(i);
    // The report's pages and the summary page.
    ASSERT_EQ(headings.size(), 4u);
    for (size_t n = 0; n < headings.size(); ++n) {
        const size_t h = headings[n];
        ASSERT_GT(lines.size(), h + 4);
        // Every heading stands at the top of a sheet, under the line of its
        // form feed (or the line end that takes its place on a fresh sheet).
        EXPECT_EQ(sheetLine[h], 2) << "page " << n + 1;
        EXPECT_EQ(lines[h + 1].compare(0, 6, "SORT: "), 0) << "page " << n + 1;
        EXPECT_EQ(lines[h + 2], include) << "page " << n + 1;
        EXPECT_EQ(lines[h + 3], title) << "page " << n + 1;
        EXPECT_EQ(lines[h + 4], kDashes) << "page " << n + 1;
    }
    // The first page fills its sheet: the form feed's line, five heading
    // lines and 60 lines of customers; the customer that started at line 56
    // goes on under the heading of the next sheet, which the paper ran onto.
    EXPECT_EQ(headings[1] - headings[0], 66u);
    EXPECT_EQ(lines[headings[1] - 1], "");
    EXPECT_EQ(lines[headings[1] + 5],
              std::string(37, ' ') + "******* NO DROP-INS INCLUDED *******");
}

TEST_F(CustomerReportTest, PrinterStringsOpenAndCloseTheReport) {
    print::SelectPrinter(ctx->printerStrings, 8);
    AddCustomer(Numbered(1, "A"));
    RunReport(*session);
    const auto lines = PrintedLines();
    ASSERT_GT(lines.size(), 4u);
    // Full form and compressed print before the first heading, taking no columns.
    EXPECT_EQ(lines[0],
              "\x1b"
              "C"
              "\x42"
              "\x0f" +
                  At({{1, "TIME: 9:05 AM"}, {54, "Kingsway Cleaners"}, {110, "DATE: 12/22/86"}}));
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"", kStars, "\x12", "\f"}));
}

}  // namespace
}  // namespace kw::cusrep
