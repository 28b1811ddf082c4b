// The drop-in and pick-up listings under each customer of a report, and the
// runs of customers with active drop-ins only, compared with lines written
// out by hand from the templates.
#include <gtest/gtest.h>

#include <cctype>

#include "cusrep/ReportFixture.h"
#include "cusrep/ReportRun.h"
#include "cusrep/TicketQuestions.h"
#include "support/LineText.h"

namespace kw::cusrep {
namespace {

using ::kw::test::P;
using testing::MakeCustomer;
using testing::MakeTicket;

const std::string kIndent(12, ' ');  // ticket lines start at column 13
const std::string kDashes(124, '-');
const std::string kDropInHeading =
    kIndent + "TICKET  DEPARTMENT        COMPLT  DROP-IN    DUE    PIECES     AMOUNT";
const std::string kDeliveryHeading = kDropInHeading + "   DELIVER  AMOUNT PAID   AMOUNT UNPAID";
const std::string kDeliveryTail = "   _______  ____________  _____________";
const std::string kPickUpHeading =
    kIndent + "TICKET  DEPARTMENT        COMPLT  DROP-IN  PICK-UP  PIECES      AMOUNT";
const std::string kNoDropIns = std::string(37, ' ') + "******* NO DROP-INS INCLUDED *******";
const std::string kNoPickUps = std::string(42, ' ') + "******* NO PICK-UPS *******";

// A drop-in line: number, department, completion, drop-in and due dates,
// pieces (6 wide), amount (10 wide), then the 39-character tail.
std::string DropIn(const std::string& number, const std::string& department,
                   const std::string& completion, const std::string& dropIn, const std::string& due,
                   const std::string& pieces, const std::string& amount,
                   const std::string& tail = "") {
    return kIndent + P(number, 6) + "  " + P(department, 16) + "  " + P(completion, 6) + "  " +
           P(dropIn, 8) + " " + P(due, 8) + " " + pieces + " " + amount + P(tail, 39);
}

class TicketListingTest : public testing::ReportFixture {
  protected:
    TicketListingTest() {
        data::CustomerRecord smith = MakeCustomer("5551234", "SMITH", "A", "BOSTON");
        smith.Release = "D";  // a delivery customer
        AddCustomer(smith);
        // A six-digit code that 5551234 begins with.
        AddCustomer(MakeCustomer("555123", "JONES", "A", "BOSTON"));
        AddCustomer(MakeCustomer("5559999", "BROWN", "A", "BOSTON"));

        data::TicketRecord t1 =
            MakeTicket(1, "5551234", "1001", 0, "121586", "123186", "121886", 3, "12.5");
        t1.AmountPart2 = base::DecimalReal::FromText("2.5");
        AddTicket(t1);
        AddTicket(MakeTicket(1, "5551234", "1002", 1, "121786", "010287", "", 5, "7.25"));
        AddTicket(MakeTicket(2, "5551234", "900", 2, "120186", "121086", "120586", 2, "20"));
        AddTicket(MakeTicket(1, "555123", "2001", 0, "121986", "122386", "", 1, "4"));
        ReportChoices& choices = session->choices;
        choices.ListDropIns = "Y";
        choices.ListPickUps = "Y";
        choices.CompletedOnly = "N";
    }

    // The printed lines between the first heading and the next form feed.
    std::vector<std::string> Body() const {
        const auto lines = PrintedLines();
        std::vector<std::string> body;
        for (size_t i = 4; i < lines.size() && lines[i] != "\f"; ++i) body.push_back(lines[i]);
        return body;
    }
    // A ticket line: from column 13, a ticket number right-aligned in 6.
    static bool IsTicketLine(const std::string& line) {
        return line.size() > 18 && line.compare(0, 12, kIndent) == 0 &&
               std::isdigit(static_cast<unsigned char>(line[17]));
    }
    static std::string Address(const std::string& code, const std::string& name) {
        return P(code, 10) + "  " + P(name + " ", 32) + " " + P("", 25) + "  " + P("BOSTON ", 25) +
               "   Refer:" + P("", 15);
    }
    static std::string Address2() {
        return std::string(45, ' ') + P("", 25) + "  " + P("", 11) +
               "    Acc Rep:12   Class:NW   Route:" + P("", 6);
    }
};

// Key-2 entries written by another program with bytes after the 17
// characters (a zero byte among them): each ticket is listed
// once and the report ends.
TEST_F(TicketListingTest, KeysWithBytesAfterTheSeventeenthCharacterAreListedOnce) {
    AddCustomer(MakeCustomer("5557777", "GREEN", "A", "BOSTON"));
    const std::pair<const char*, std::string> tickets[] = {
        {"7001", "\x01"}, {"7002", "ZZ"}, {"7003", std::string("\0X", 2)}, {"7004", "\xff\xfe"}};
    for (const auto& [number, tail] : tickets)
        AddTicket(MakeTicket(1, "5557777", number, 0, "121586", "123186", "", 1, "1"), tail);
    AddTicket(MakeTicket(2, "5557777", "7100", 0, "121586", "123186", "", 1, "1"), "\x01");
    RunReport(*session);
    const std::string printed = Printed();
    ASSERT_LT(printed.size(), 20000u);
    for (const char* number : {"  7001", "  7002", "  7003", "  7004", "  7100", "  1001", "  1002"}) {
        std::size_t count = 0;
        for (std::size_t at = printed.find(number); at != std::string::npos;
             at = printed.find(number, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << number;
    }
}

TEST_F(TicketListingTest, DropInsAndPickUpsUnderEachCustomer) {
    RunReport(*session);
    const std::vector<std::string> expected = {
        // The six-digit code lists its own ticket only.
        Address("555123", "JONES"),
        Address2(),
        "",
        kDropInHeading,
        DropIn("  2001", "DRY CLEAN", "", "12/19/86", "12/23/86", "     1", "      4.00"),
        kIndent + P("** TOTAL DROP-INS **", 22) + std::string(27, ' ') + "<<      1       4.00 >> ",
        kNoPickUps,
        kDashes,
        // A delivery customer: the drop-in lines end with the blanks to fill in by
        // hand; the pick-up heading and lines have none.
        Address("5551234", "SMITH"),
        Address2(),
        "",
        kDeliveryHeading,
        DropIn("  1001", "DRY CLEAN", "121886", "12/15/86", "12/31/86", "     3", "     15.00",
               kDeliveryTail),
        DropIn("  1002", "LAUNDRY", "", "12/17/86", "01/02/87", "     5", "      7.25",
               kDeliveryTail),
        kIndent + P("** TOTAL DROP-INS **", 22) + std::string(27, ' ') + "<<      8      22.25 >> ",
        kPickUpHeading,
        kIndent + "   900  " + P("ALTERATIONS", 16) +
            "  120586  12/01/86 12/10/86      2       20.00",
        kIndent + P("** TOTAL PICK-UPS **", 22) + std::string(27, ' ') +
            "<<      2       20.00 >> ",
        kDashes,
        Address("5559999", "BROWN"),
        Address2(),
        "",
        kNoDropIns,
        kNoPickUps,
        kDashes,
    };
    const auto body = Body();
    ASSERT_EQ(body.size(), expected.size());
    for (size_t i = 0; i < body.size(); ++i) EXPECT_EQ(body[i], expected[i]) << "line " << i;
}

TEST_F(TicketListingTest, DropInSelects) {
    struct Case {
        std::string completedOnly, dueDateFilter, dueDate;
        std::vector<std::string> smithDropIns;
    };
    const std::vector<Case> cases = {
        {"N", "N", "", {"  1001", "  1002"}},
        {"Y", "N", "", {"  1001"}},        // 1002 has no completion date
        {"N", "Y", "123186", {"  1001"}},  // 1002 is due 01/02/87, after 12/31/86
        {"N", "Y", "010287", {"  1001", "  1002"}},
        {"Y", "Y", "121586", {}},  // nothing: NO DROP-INS INCLUDED
    };
    session->choices.ListPickUps = "N";
    for (const auto& c : cases) {
        dir.Remove("PRINTER.OUT");
        session->choices.CompletedOnly = c.completedOnly;
        session->choices.DueDateFilter = c.dueDateFilter;
        session->choices.DueDate = c.dueDate;
        RunReport(*session);
        std::vector<std::string> smith;
        bool inSmith = false;
        for (const std::string& line : Body()) {
            if (line.find("   Refer:") != std::string::npos)
                inSmith = line.compare(0, 7, "5551234") == 0;
            if (inSmith && IsTicketLine(line)) smith.push_back(line.substr(12, 6));
            if (inSmith && line == kNoDropIns) smith.push_back("none");
        }
        if (c.smithDropIns.empty()) {
            EXPECT_EQ(smith, std::vector<std::string>{"none"}) << c.completedOnly << c.dueDate;
        } else {
            EXPECT_EQ(smith, c.smithDropIns) << c.completedOnly << c.dueDate;
        }
    }
}

// The due date as answered on the drop-in form, over one customer's tickets
// due on five dates: month 00 lists them all whatever its day and year; a
// date the calendar lacks is a threshold compared year first as text, and
// the tickets listed are those due on or before it.
TEST_F(TicketListingTest, DueDateAnsweredOnTheForm) {
    struct Case {
        std::string typed;
        std::vector<std::string> listed;
    };
    const std::vector<std::string> all = {"  4001", "  4002", "  4003", "  4004", "  4005"};
    const std::vector<Case> cases = {
        {"001526", all},
        {"000026", all},
        {"000000", all},
        {"023026", {"  4001", "  4002"}},                      // 260230: before 1 March 26
        {"130126", {"  4001", "  4002", "  4003", "  4004"}},  // 261301: all of year 26
    };
    for (const auto& c : cases) {
        testing::ReportInstallation run;
        run.AddCustomer(MakeCustomer("5557777", "GREEN", "A", "BOSTON"));
        const char* dues[] = {"123125", "022826", "030126", "123126", "010227"};
        for (int n = 0; n < 5; ++n)
            run.AddTicket(MakeTicket(1, "5557777", std::to_string(4001 + n), 0, "121525",
                                     dues[n], "", 1, "1"));
        run.session->choices.SortChoice[1] = "1";
        // Print all, no pick-ups, drop-ins, no page eject; all tickets, the due date.
        run.keys->Type("YNYN").Codes({"9"}).Type("N" + c.typed).Codes({"9"});
        ASSERT_TRUE(TicketQuestions(*run.session)) << c.typed;
        EXPECT_EQ(run.Bells(), 0) << c.typed;
        RunReport(*run.session);
        std::vector<std::string> listed;
        for (const std::string& line : run.PrintedLines())
            if (IsTicketLine(line)) listed.push_back(line.substr(12, 6));
        EXPECT_EQ(listed, c.listed) << c.typed;
    }
}

TEST_F(TicketListingTest, OnlyCustomersWithActiveDropIns) {
    struct Case {
        std::string name;
        std::string listPickUps, listDropIns, completedOnly, dueDateFilter, dueDate;
        std::vector<std::string> printed;  // customer codes
    };
    const std::vector<Case> cases = {
        {"any drop-in", "N", "N", "", "N", "", {"555123 ", "5551234"}},
        // 555123's own drop-in is not complete; 5551234's tickets are not its own.
        {"completed only", "N", "Y", "Y", "N", "", {"5551234"}},
        {"nothing due by 12/15/86", "N", "Y", "N", "Y", "121586", {}},
        // A pick-up keeps the customer when pick-ups are listed.
        {"nothing due, pick-ups listed", "Y", "Y", "N", "Y", "121586", {"5551234"}},
        {"completed only, pick-ups listed", "Y", "Y", "Y", "N", "", {"5551234"}},
    };
    for (const auto& c : cases) {
        dir.Remove("PRINTER.OUT");
        ReportChoices& choices = session->choices;
        choices.PrintAllCustomers = "N";
        choices.ListPickUps = c.listPickUps;
        choices.ListDropIns = c.listDropIns;
        choices.CompletedOnly = c.completedOnly;
        choices.DueDateFilter = c.dueDateFilter;
        choices.DueDate = c.dueDate;
        RunReport(*session);
        std::vector<std::string> printed;
        for (const std::string& line : Body()) {
            if (line.find("   Refer:") != std::string::npos) printed.push_back(line.substr(0, 7));
        }
        EXPECT_EQ(printed, c.printed) << c.name;
    }
}

TEST_F(TicketListingTest, FullPageInTheMiddleOfAListing) {
    testing::ReportInstallation run;
    run.AddCustomer(MakeCustomer("5557777", "GREEN", "A", "BOSTON"));
    for (int n = 1; n <= 30; ++n)
        run.AddTicket(MakeTicket(1, "5557777", std::to_string(3000 + n), 0, "121586", "123186",
                                 "121886", 1, "1"));
    run.session->choices.ListDropIns = "Y";
    run.session->choices.CompletedOnly = "N";
    RunReport(*run.session);
    const auto lines = run.PrintedLines();
    // Heading 4, address 2, the empty line: 7; each ticket line counts 2, so
    // the count passes 56 after the 25th ticket line (line 33 of the page).
    ASSERT_GT(lines.size(), 45u);
    EXPECT_EQ(lines[7], kDropInHeading);
    EXPECT_EQ(lines[32].substr(12, 6), "  3025");
    EXPECT_EQ(lines[33], "\f");
    EXPECT_EQ(lines[35].substr(0, 6), "SORT: ");
    // The listing goes on under the new heading, without its own heading again.
    EXPECT_EQ(lines[38].substr(12, 6), "  3026");
    EXPECT_EQ(lines[42].substr(12, 6), "  3030");
    EXPECT_EQ(lines[43], kIndent + P("** TOTAL DROP-INS **", 22) + std::string(27, ' ') +
                             "<<     30      30.00 >> ");
    EXPECT_EQ(lines[44], kDashes);
    EXPECT_EQ(lines[45], "\f");  // then the summary page
}

}  // namespace
}  // namespace kw::cusrep
