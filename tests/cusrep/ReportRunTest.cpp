// A report run from the sort to the end of the run: the sort outcomes, the
// files of the run, the include conditions and the kind filter of the walk.
#include <gtest/gtest.h>

#include "cusrep/CusrepFixture.h"
#include "cusrep/ReportFixture.h"
#include "cusrep/ReportRun.h"

namespace kw::cusrep {
namespace {

using testing::MakeCustomer;

class ReportRunTest : public testing::ReportFixture {
  protected:
    // The codes of the address blocks printed, in order: the first 10
    // characters of each line that holds "   Refer:".
    std::vector<std::string> PrintedCodes() const {
        std::vector<std::string> codes;
        for (const std::string& line : PrintedLines()) {
            if (line.find("   Refer:") != std::string::npos) codes.push_back(line.substr(0, 10));
        }
        return codes;
    }
    std::string CountedLine() const {
        for (const std::string& line : PrintedLines()) {
            if (line.compare(0, 17, "CUSTOMERS COUNTED") == 0) return line;
        }
        return "";
    }
    void AddFourCustomers() {
        AddCustomer(MakeCustomer("5550004", "DAVIS", "A", "BOSTON"));
        AddCustomer(MakeCustomer("5550002", "ADAMS", "C", "NEW BOSTON"));
        AddCustomer(MakeCustomer("5550003", "CLARK", "A", "BOSTONIA"));
        AddCustomer(MakeCustomer("5550001", "BAKER", "C", "CAMBRIDGE"));
    }
};

TEST_F(ReportRunTest, SortOutcomesThatPrintNothing) {
    struct Case {
        std::string city;
        std::string message;
    };
    const std::vector<Case> cases = {
        // An empty free-text value makes the command invalid for the sort kit.
        {"", " *  2 Error Sorting Customers * "},
        {"XYZ", " * No Customers Meet Your Include Selection Criteria * "},
    };
    AddFourCustomers();
    int bells = 0;
    for (const auto& c : cases) {
        session->choices.IncludeChoice[2] = {"1", c.city};
        session->choices.IncludeCount = 2;
        keys->Esc();
        RunReport(*session);
        EXPECT_EQ(Bells(), ++bells) << c.city;
        EXPECT_NE(KeyBar().find(c.message), std::string::npos) << KeyBar();
        EXPECT_TRUE(keys->events.empty()) << "the message waits for Esc";
        EXPECT_EQ(Printed(), "") << "nothing printed, not even a heading";
        for (int fileNo : {1, 2, 3, 5}) EXPECT_FALSE(ctx->files.IsOpen(fileNo)) << fileNo;
    }
}

TEST_F(ReportRunTest, EndOfRunClosesAndDeletesTheResultFile) {
    AddFourCustomers();
    session->choices.ListDropIns = "Y";
    session->choices.ListPickUps = "Y";
    RunReport(*session);
    EXPECT_EQ(PrintedCodes().size(), 4u);
    for (int fileNo : {1, 2, 3, 5}) EXPECT_FALSE(ctx->files.IsOpen(fileNo)) << fileNo;
    EXPECT_FALSE(session->ticketFileOpen);
    EXPECT_FALSE(dir.Exists("TSC1.12"));
    EXPECT_FALSE(ctx->printer.JobOpen());
    EXPECT_NE(KeyBar().find(" Printing Customer Report "), std::string::npos);

    // A second run on the same session finds every file as the first did.
    RunReport(*session);
    EXPECT_EQ(PrintedCodes().size(), 8u);
    EXPECT_FALSE(dir.Exists("TSC1.12"));
}

TEST_F(ReportRunTest, IncludeConditionsChooseTheCustomers) {
    struct Case {
        std::string name;
        std::vector<IncludeCondition> conditions;
        std::vector<std::string> codes;  // in code order
    };
    const std::vector<Case> cases = {
        {"only the status condition",
         {},
         {"5550001   ", "5550002   ", "5550003   ", "5550004   ", "5550006   "}},
        // The kit compares as many bytes as the value has: BOS selects BOSTON and BOSTONIA.
        {"city BOS", {{"1", "BOS"}}, {"5550003   ", "5550004   "}},
        {"ytd sales over 500", {{"10", "500"}}, {"5550003   ", "5550006   "}},
        {"ytd sales under 500", {{"11", "500"}}, {"5550001   ", "5550002   "}},
        {"city BOS and ytd sales over 500", {{"1", "BOS"}, {"10", "500"}}, {"5550003   "}},
    };
    const std::vector<std::pair<std::string, std::string>> sales = {
        {"5550001", "0"},   {"5550002", "499.99"}, {"5550003", "500.01"},
        {"5550004", "500"}, {"5550005", "900"},    {"5550006", "12000"}};
    const std::vector<std::string> cities = {"CAMBRIDGE", "NEW BOSTON", "BOSTONIA",
                                             "BOSTON",    "BOSTON",     "QUINCY"};
    for (size_t i = 0; i < sales.size(); ++i) {
        data::CustomerRecord c = MakeCustomer(sales[i].first, "NAME", "A", cities[i]);
        c.YtdSales = base::DecimalReal::FromText(sales[i].second);
        if (sales[i].first == "5550005") c.Status = "D";  // not an open record: never selected
        AddCustomer(c);
    }
    for (const auto& c : cases) {
        dir.Remove("PRINTER.OUT");
        session->choices.IncludeCount = 1 + static_cast<int>(c.conditions.size());
        for (size_t i = 0; i < c.conditions.size(); ++i)
            session->choices.IncludeChoice[i + 2] = c.conditions[i];
        RunReport(*session);
        EXPECT_EQ(PrintedCodes(), c.codes) << c.name;
    }
}

// Ytd Sales select and sort by value, negatives included: a negative
// customer is below every threshold above it and sorts first.
TEST_F(ReportRunTest, YtdSalesSelectAndSortByValueNegativesIncluded) {
    const std::vector<std::pair<std::string, std::string>> sales = {
        {"5550001", "1567.80"}, {"5550002", "-31.50"}, {"5550003", "0"},
        {"5550004", "-3"},      {"5550005", ".5"},     {"5550006", "-1200"}};
    for (const auto& [code, ytd] : sales) {
        data::CustomerRecord c = MakeCustomer(code, "NAME", "A", "BOSTON");
        c.YtdSales = base::DecimalReal::FromText(ytd);
        AddCustomer(c);
    }
    struct Case {
        std::string threshold;
        std::vector<std::string> over;   // "Ytd Sales >", in Ytd Sales order
        std::vector<std::string> under;  // "Ytd Sales <", in Ytd Sales order
    };
    const std::vector<Case> cases = {
        {"-5",
         {"5550004   ", "5550003   ", "5550005   ", "5550001   "},
         {"5550006   ", "5550002   "}},
        {"0", {"5550005   ", "5550001   "}, {"5550006   ", "5550002   ", "5550004   "}},
        {"500",
         {"5550001   "},
         {"5550006   ", "5550002   ", "5550004   ", "5550003   ", "5550005   "}},
        {"-2000",
         {"5550006   ", "5550002   ", "5550004   ", "5550003   ", "5550005   ", "5550001   "},
         {}},
    };
    session->choices.SortCount = 1;
    session->choices.SortChoice[1] = "12";  // Ytd Sales
    session->choices.IncludeCount = 2;
    for (const Case& c : cases) {
        for (const auto& [option, expected] : {std::pair{"10", c.over}, std::pair{"11", c.under}}) {
            dir.Remove("PRINTER.OUT");
            session->choices.IncludeChoice[2] = {option, c.threshold};
            if (expected.empty()) keys->Esc();  // the "No Customers" message waits for it
            RunReport(*session);
            EXPECT_EQ(PrintedCodes(), expected) << "option " << option << " " << c.threshold;
        }
    }
}

TEST_F(ReportRunTest, KindFilterSkipsTheOtherKind) {
    struct Case {
        int selection;
        std::vector<std::string> codes;  // in name order
        std::string counted;
    };
    const std::vector<Case> cases = {
        {1, {"5550002   ", "5550001   ", "5550007   "}, "          3"},
        {2, {"5550003   ", "5550004   ", "5550007   "}, "          3"},
        {3, {"5550002   ", "5550001   ", "5550003   ", "5550004   ", "5550007   "}, "          5"},
    };
    AddFourCustomers();
    AddCustomer(MakeCustomer("5550007", "EVANS", "X", "BOSTON"));  // neither kind: always printed
    session->choices.SortChoice[1] = "2";                          // by name
    for (const auto& c : cases) {
        dir.Remove("PRINTER.OUT");
        session->choices.CustomerSelection = c.selection;
        RunReport(*session);
        EXPECT_EQ(PrintedCodes(), c.codes) << c.selection;
        // Skipped customers count in the selection but in no total.
        EXPECT_EQ(CountedLine(), "CUSTOMERS COUNTED          " + c.counted + "       CUSTOMER")
            << c.selection;
    }
}

// The run after the program's own start-up: the file table, station and
// printer strings come from the configuration files.
class StartedReportRunTest : public testing::CusrepFixture {
  protected:
    StartedReportRunTest() {
        std::string table;
        for (int entry = 1; entry <= 20; ++entry) {
            if (entry == 1) {
                table += "\"Customers\",\"C\",\"C\",\"C\",248,\"KWC1.DAT\",2\r\n";
            } else if (entry == 2) {
                table += "\"Tickets\",\"C\",\"C\",\"C\",256,\"KWR1.DAT\",3\r\n";
            } else if (entry == 13) {
                table += "\"Departments\",\"C\",\"C\",\"C\",32,\"KWP1.DAT\",0\r\n";
            } else {
                table += "\"Unused\",\"C\",\"C\",\"C\",0,\"\",0\r\n";
            }
        }
        dir.Write("Kw1.Mas", table);
    }
    testing::InstallationFiles files{dir};
};

TEST_F(StartedReportRunTest, PrintsWithTheStationsPrinterStrings) {
    files.AddCustomer(MakeCustomer("5551234", "SMITH", "A", "BOSTON"));
    const auto outcome = Run("", [](CusrepSession& s) {
        s.choices.CustomerSelection = 2;
        s.choices.ReportFormat = 2;
        s.choices.IncludeChoice[1] = {"17", "O"};
        RunReport(s);
        EXPECT_FALSE(s.ctx.fs.Exists("C:TSC1.1"));  // the result file of station 1, deleted
    });
    EXPECT_EQ(outcome.status, 0);
    const auto lines = testing::ReportInstallation::SplitLines(dir.Read("LPT1.PRN"));
    ASSERT_GT(lines.size(), 4u);
    // Printer type 7: full form and compressed print before the first heading.
    const std::string controls = "\x1b&l66P\x1b(8U\x1b(s0p16.66h8.5v0s0b0T";
    std::string heading = "TIME: 2:05 PM";
    heading.resize(53, ' ');  // the business name from column 54
    heading += "Kingsway Cleaners";
    heading.resize(109, ' ');
    heading += "DATE: 01/31/95";
    EXPECT_EQ(lines[0], controls + heading);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 17), "ACCOUNT CUSTOMERS");
    EXPECT_EQ(lines[4].substr(0, 10), "5551234   ");
    EXPECT_EQ(lines[lines.size() - 2], "\x1b(8U\x1b(s0p10h12v0s0b3T");
    EXPECT_EQ(lines.back(), "\f");
}

}  // namespace
}  // namespace kw::cusrep
