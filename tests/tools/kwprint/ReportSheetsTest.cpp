// The sheets a customer report feeds, as kwprint draws them: every sheet (a
// form feed, or the line feed after the form's last line, ends one) holds a
// page heading, none is blank (but the one a page-eject run's first form
// feed feeds out) or holds only a dash line, and the pages are numbered one
// a sheet. Over customer shapes (cash, account with A/R, no to
// many tickets of each kind) whose block starts near the end of a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramStreams.h"
#include "render/PrinterStream.h"

namespace kw::render {
namespace {

using cusrep::testing::MakeTicket;

struct Shape {
    const char* name;
    const char* type;  // "A" account (with its A/R block), "C" cash
    int dropIns;
    int pickUps;
};

// Adds a customer with its tickets.
void AddWithTickets(test::ProgramStreams& program, int n, const std::string& type, int dropIns,
                    int pickUps) {
    const std::string code = std::to_string(5550000 + n);
    program.AddCustomer(program.Customer(code, "NAME" + std::to_string(n), "FIRST", type));
    for (int i = 1; i <= dropIns; ++i) {
        program.AddTicket(MakeTicket(1, code, std::to_string(n * 100 + i), i % 3, "121586",
                                     "122086", "", 2, "12.5"));
    }
    for (int i = 1; i <= pickUps; ++i) {
        program.AddTicket(MakeTicket(2, code, std::to_string(n * 100 + 50 + i), i % 3, "120186",
                                     "120586", "120386", 1, "7"));
    }
}

bool HoldsHeading(const Page& page) {
    for (int line = 1; line <= 3; ++line) {
        if (page.LineText(line).rfind("TIME:", 0) == 0) return true;
    }
    return false;
}

std::string PageLabel(int n) { return "PAGE: " + base::DecimalReal::FromInt(n).ToText(); }

// Customers printed before the block under test, with no tickets but for a
// pick-up: the report lines they take are the lines they count.
struct Filler {
    const char* type;
    int pickUps;
    int count;
};

TEST(ReportSheetsTest, EverySheetHoldsAHeadingAndNoneIsBlank) {
    const std::vector<Shape> shapes = {
        {"cash, no tickets", "C", 0, 0},
        {"account, no tickets", "A", 0, 0},
        {"account, two drop-ins and a pick-up", "A", 2, 1},
        {"cash, three drop-ins", "C", 3, 0},
        {"account, many of each kind", "A", 14, 12},
    };
    // A cash filler takes 8 lines (its blocks, the empty line, the two
    // "no tickets" lines and the dash line), an account filler 11, a cash
    // filler with one pick-up 10; the heading 4.
    const struct {
        int start;  // the line count at which the block under test starts
        std::vector<Filler> fillers;
    } starts[] = {
        {55, {{"A", 0, 1}, {"C", 0, 5}}},
        {56, {{"A", 0, 4}, {"C", 0, 1}}},
        {57, {{"A", 0, 1}, {"C", 1, 1}, {"C", 0, 4}}},
        {58, {{"A", 0, 2}, {"C", 0, 4}}},
    };
    int runs = 0;
    for (const Shape& shape : shapes) {
        for (const auto& start : starts) {
            // Page eject on a change of city (all customers in one city): the
            // first page is started as every other, by a new page: its form
            // feed is sent although kwprint's paper stands at the top of a
            // form, which leaves that one sheet blank.
            for (bool eject : {false, true}) {
                SCOPED_TRACE(std::string(shape.name) + ", block at line " +
                             std::to_string(start.start) + (eject ? ", page eject" : ""));
                test::ProgramStreams program(9);
                int n = 0;
                for (const Filler& f : start.fillers) {
                    for (int i = 0; i < f.count; ++i)
                        AddWithTickets(program, ++n, f.type, 0, f.pickUps);
                }
                AddWithTickets(program, ++n, shape.type, shape.dropIns, shape.pickUps);
                AddWithTickets(program, ++n, "C", 0, 1);
                auto& choices = program.session->choices;
                choices.PrintAllCustomers = "Y";
                choices.ListDropIns = "Y";
                choices.ListPickUps = "Y";
                choices.CompletedOnly = "N";
                choices.DueDateFilter = "N";
                choices.PageEjectOnChange = eject;
                choices.SortChoice[1] = eject ? "3" : "1";
                const std::string stream = program.Report(5);
                const Printout out = InterpretPrinterStream(9, stream);
                ++runs;

                int headings = 0;
                for (size_t at = stream.find("PAGE: "); at != std::string::npos;
                     at = stream.find("PAGE: ", at + 1))
                    ++headings;
                const size_t blankFirst = eject ? 1 : 0;
                EXPECT_EQ(static_cast<int>(out.pages.size()),
                          headings + static_cast<int>(blankFirst));
                if (eject && !out.pages.empty()) EXPECT_TRUE(out.pages[0].Empty());
                for (size_t p = blankFirst; p < out.pages.size(); ++p) {
                    const Page& page = out.pages[p];
                    SCOPED_TRACE("sheet " + std::to_string(p + 1));
                    EXPECT_FALSE(page.Empty());
                    EXPECT_TRUE(HoldsHeading(page)) << page.LineText(1);
                    bool numbered = false;
                    for (int line = 1; line <= 4; ++line) {
                        numbered = numbered ||
                                   page.LineText(line).find(PageLabel(
                                       static_cast<int>(p - blankFirst) + 1)) != std::string::npos;
                    }
                    EXPECT_TRUE(numbered);
                }
                const std::string counted = std::to_string(n);
                EXPECT_NE(stream.find("CUSTOMERS COUNTED          " +
                                      std::string(11 - counted.size(), ' ') + counted),
                          std::string::npos);
            }
        }
    }
    EXPECT_EQ(runs, 40);
}

}  // namespace
}  // namespace kw::render
