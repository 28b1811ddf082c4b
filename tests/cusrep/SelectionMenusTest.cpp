// The selection menus of the customer reports, driven by key scripts: the
// screens as they stand while a key is awaited (<SNAP>), the choices handed
// to the report run, and Esc stepping back one level.
#include <gtest/gtest.h>

#include <vector>

#include "cusrep/CusrepFixture.h"
#include "cusrep/Selection.h"

namespace kw::cusrep {
namespace {

// Drives the whole menu loop of the customer reports with key scripts and checks both the screens
// and the choices that come out. The path runs from customer selection through format, sort,
// include and ticket selects, with label menus added for format 1, to the printer prompt, the run
// and back to the first menu. RunLoop replaces the report run with a callback that stores the
// choices, so nothing is printed and a script can go through several passes. Esc on the first menu
// ends the loop.
class SelectionMenusTest : public testing::CusrepFixture {
  protected:
    // Runs the main loop; every run it would start is recorded instead.
    frame::ProgramOutcome RunLoop(const std::string& script) {
        // The choices are copied at the moment a run would start, because the next pass resets
        // those of the session.
        return Run(script, [this](CusrepSession& session) {
            RunCustomerReports(session, [this](CusrepSession& s) { runs.push_back(s.choices); });
        });
    }
    // Collects over all RunLoop calls of a test, so a test that loops over scripts clears it
    // first.
    std::vector<ReportChoices> runs;
};

// Box characters of the single-line set (window styles 1 and 5).
constexpr std::uint8_t kTopLeft = 218, kTopRight = 191, kBottomLeft = 192, kBottomRight = 217,
                       kHorizontal = 196;

TEST_F(SelectionMenusTest, EscOnTheFirstMenuShowsStandByAndHandsOver) {
    auto outcome = RunLoop("<SNAP> <ESC>");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.exitProgram, "MENU0");
    EXPECT_TRUE(runs.empty());
    // One snapshot comes from <SNAP>, the other is taken when the program ends and is the one
    // Last() reads.
    ASSERT_EQ(snaps.size(), 2u);
    const auto& menu = SnapAt(0);
    EXPECT_EQ(menu.Text(1, 2, 23), "Customer Master Reports");
    EXPECT_EQ(menu.Text(1, 72, 8), "01/31/95");
    EXPECT_NE(menu.Row(1).find(" Kingsway Cleaners "), std::string::npos);
    EXPECT_TRUE(menu.AttrsAre(1, 1, 80, 2));
    // The box spans columns 1 to 29, so the texts are compared over all 27 inner cells, trailing
    // blanks included.
    EXPECT_EQ(menu.Text(3, 2, 27), "CUSTOMER SELECTION         ");
    EXPECT_EQ(menu.Text(5, 2, 27), "1 Cash Customers           ");
    EXPECT_EQ(menu.Text(6, 2, 27), "2 Account Customers        ");
    EXPECT_EQ(menu.Text(7, 2, 27), "3 Cash & Account Customers ");
    // Style 0: double lines, the bar in reverse on item 1, items bright.
    EXPECT_EQ(menu.Char(2, 1), 201);
    EXPECT_EQ(menu.Char(8, 1), 200);
    EXPECT_EQ(menu.Char(8, 29), 188);
    EXPECT_TRUE(menu.AttrsAre(5, 2, 27, 2));
    EXPECT_TRUE(menu.AttrsAre(6, 2, 27, 1));
    EXPECT_NE(menu.Row(22).find("<Esc>"), std::string::npos);
    EXPECT_EQ(menu.Text(25, 1, 13), "Select Option");
    for (int row = 9; row <= 21; ++row) EXPECT_TRUE(menu.RowBlank(row)) << row;

    const auto& last = Last();
    EXPECT_EQ(last.Text(22, 31, 18), "Please Stand By...");
    EXPECT_TRUE(last.AttrsAre(22, 1, 80, 2));
}

TEST_F(SelectionMenusTest, CashCustomersAreOfferedOnlyTheirOptions) {
    // Format 4 and sort option M are not offered to cash customers: typing
    // them changes nothing.
    RunLoop("1 <SNAP> 4 2 <SNAP> M A <TAB> <SNAP> <ESC> <ESC> <ESC> <ESC>");
    // The keys pass through all four menus: 1 picks cash, 4 is ignored, 2 picks the format, M is
    // ignored, A picks the code and <TAB> closes the sort menu. The four <ESC> then lead back from
    // the include menu and out.
    const auto& formats = SnapAt(0);
    EXPECT_EQ(formats.Text(10, 2, 31), "REPORT FORMATS                 ");
    EXPECT_EQ(formats.Text(12, 2, 31), "1 Labels / Rolodex / VIP Cards ");
    EXPECT_EQ(formats.Text(13, 2, 31), "2 Address Only                 ");
    EXPECT_EQ(formats.Text(14, 2, 31), "3 Address - Detail             ");
    // The border right below item 3 proves that the list ends there.
    EXPECT_EQ(formats.Char(15, 1), kBottomLeft);
    EXPECT_EQ(formats.Char(15, 2), kHorizontal);
    // The customer menu stays above it.
    EXPECT_EQ(formats.Text(5, 2, 27), "1 Cash Customers           ");

    const auto& sort = SnapAt(1);
    EXPECT_EQ(sort.Text(3, 9, 16), "SORT OPTIONS    ");
    EXPECT_EQ(sort.Text(5, 9, 15), "A  Cust Code   ");
    EXPECT_EQ(sort.Text(16, 9, 15), "L  Ytd Sales   ");
    // Items start on row 5, so the twelve options A to L end on row 16 and the border follows on
    // row 17.
    EXPECT_EQ(sort.Char(17, 8), kBottomLeft);
    EXPECT_EQ(sort.Text(18, 9, 15), std::string(15, ' '));

    const auto& include = SnapAt(2);
    EXPECT_EQ(include.Text(3, 27, 6), "1:Code");  // A chosen; M was not offered
    EXPECT_EQ(include.Text(4, 27, 6), "      ");
    EXPECT_EQ(include.Text(3, 41, 15), "INCLUDE OPTIONS");
    EXPECT_EQ(include.Text(5, 41, 15), "A  City        ");
    EXPECT_EQ(include.Text(15, 41, 15), "K  Ytd Sales < ");
    // Eleven options, A to K, end on row 15.
    EXPECT_EQ(include.Char(16, 40), kBottomLeft);
}

TEST_F(SelectionMenusTest, AccountCustomersSeeEveryOption) {
    // A B C needs no <TAB>, since the third sort key closes the menu and the next snapshot already
    // shows the include menu.
    RunLoop("2 <SNAP> 5 <SNAP> A B C <SNAP> <ESC> <ESC> <ESC> <ESC>");
    EXPECT_EQ(SnapAt(0).Text(16, 2, 31), "5 Address - Detail - A/R       ");
    const auto& sort = SnapAt(1);
    EXPECT_EQ(sort.Text(21, 9, 15), "Q  F C Toggle  ");
    EXPECT_EQ(sort.Char(22, 8), kBottomLeft);  // 17 items reach row 22
    const auto& include = SnapAt(2);
    // Sixteen options are offered. The status condition, option 17, is not among them because the
    // program adds it itself.
    EXPECT_EQ(include.Text(20, 41, 15), "P  FC Toggle   ");
    EXPECT_EQ(include.Char(21, 40), kBottomLeft);
}

TEST_F(SelectionMenusTest, SortScreenFrameBoxesAndMessages) {
    RunLoop("1 2 <SNAP> B <SNAP> <ESC> <ESC> <ESC> <ESC>");
    const auto& sort = SnapAt(0);
    EXPECT_EQ(sort.Char(2, 8), kTopLeft);
    EXPECT_EQ(sort.Char(2, 80), kTopRight);
    // The frame has its own corner on row 21, below the border that closes the twelve-item sort
    // menu on row 17.
    EXPECT_EQ(sort.Char(21, 8), kBottomLeft);
    EXPECT_EQ(sort.Char(21, 80), kBottomRight);
    EXPECT_EQ(sort.Text(2, 27, 7), "SORT BY");
    EXPECT_TRUE(sort.AttrsAre(2, 27, 7, 1));
    // The box for the chosen keys covers rows 2 to 6, which leaves rows 3 to 5 for up to three
    // keys.
    EXPECT_EQ(sort.Char(2, 26), kTopLeft);
    EXPECT_EQ(sort.Char(6, 38), kBottomRight);
    const std::string three = "Select no more than 3 SORT options, then press <Tab>";
    EXPECT_EQ(sort.At(25, 1, three), three);
    EXPECT_TRUE(sort.AttrsAre(5, 9, 15, 1));  // style 5: the bar bright on item 1
    EXPECT_TRUE(sort.AttrsAre(6, 9, 15, 2));  // the items in reverse
    // The left strip of the first two menus stays beside the frame.
    EXPECT_EQ(sort.Text(5, 2, 6), "1 Cash");

    const auto& second = SnapAt(1);
    EXPECT_EQ(second.Text(3, 27, 6), "1:Name");
    EXPECT_TRUE(second.AttrsAre(3, 27, 6, 0));
    // The message counts down the keys still allowed: one was chosen, so 3 became 2.
    const std::string two = "Select no more than 2 SORT options, then press <Tab>";
    EXPECT_EQ(second.At(25, 1, two), two);
    EXPECT_TRUE(second.AttrsAre(5, 9, 15, 1));  // the bar is back on item 1
}

TEST_F(SelectionMenusTest, TabOnTheFirstSortPromptSortsByCode) {
    // The three <TAB> close the sort menu, the include menu and the ticket form in turn; the minus
    // key answers the printer prompt.
    RunLoop("1 2 <TAB> <SNAP> <TAB> <TAB> - <ESC>");
    const auto& include = SnapAt(0);
    EXPECT_EQ(include.Text(3, 27, 6), "1:Code");
    EXPECT_TRUE(include.AttrsAre(3, 27, 6, 0));
    EXPECT_EQ(include.Text(2, 58, 12), "INCLUDE ONLY");
    EXPECT_TRUE(include.AttrsAre(2, 58, 12, 1));
    EXPECT_EQ(include.Char(2, 57), kTopLeft);
    EXPECT_EQ(include.Char(6, 79), kBottomRight);
    EXPECT_EQ(include.Text(23, 1, 38), "Select nothing with <Tab> to print ALL");
    EXPECT_TRUE(include.AttrsAre(23, 1, 80, 3));
    // Two blanks stand before the number here and one in the sort message; the texts are compared
    // exactly.
    const std::string message = "Select no more than  3 INCLUDE options, then press <Tab>";
    EXPECT_EQ(include.At(25, 1, message), message);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].SortCount, 1);
    EXPECT_EQ(runs[0].SortChoice[1], "1");
    // The count is 1 although nothing was selected: slot 1 always carries the open-record
    // condition, 17 with value O, and the user's own conditions start at slot 2.
    EXPECT_EQ(runs[0].IncludeCount, 1);
    EXPECT_EQ(runs[0].IncludeChoice[1].option, "17");
    EXPECT_EQ(runs[0].IncludeChoice[1].value, "O");
    EXPECT_EQ(runs[0].CustomerSelection, 1);
    EXPECT_EQ(runs[0].ReportFormat, 2);
}

TEST_F(SelectionMenusTest, ThreeSortKeysEndTheSortMenu) {
    // The same option may be chosen twice: it is a repeated key.
    RunLoop("3 3 L C L <SNAP> <TAB> <TAB> - <ESC>");
    const auto& include = SnapAt(0);
    EXPECT_EQ(include.Text(3, 27, 11), "1:Ytd Sales");
    EXPECT_EQ(include.Text(4, 27, 6), "2:City");
    EXPECT_EQ(include.Text(5, 27, 11), "3:Ytd Sales");
    EXPECT_TRUE(include.AttrsAre(5, 27, 11, 0));
    EXPECT_EQ(include.Text(3, 41, 15), "INCLUDE OPTIONS");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].SortCount, 3);
    // Slot 0 is unused. The letters are handed on as option numbers counted from A, so L becomes
    // 12 and C becomes 3.
    EXPECT_EQ(runs[0].SortChoice, (std::array<std::string, 4>{"", "12", "3", "12"}));
    EXPECT_EQ(runs[0].CustomerSelection, 3);
    EXPECT_EQ(runs[0].ReportFormat, 3);
}

TEST_F(SelectionMenusTest, ThreeIncludeChoicesEndTheIncludeMenu) {
    // Branch 5 needs <ENTER> because its field has two cells, while terms 5 fills its single cell.
    // That third choice closes the include menu, so the second snapshot shows the ticket form
    // without a <TAB>.
    RunLoop("2 2 <TAB> A boston <ENTER> <SNAP> D 5 <ENTER> M 5 <SNAP> <TAB> - <ESC>");
    const auto& afterCity = SnapAt(0);
    EXPECT_EQ(afterCity.Text(3, 58, 11), "City=BOSTON");
    EXPECT_TRUE(afterCity.AttrsAre(3, 58, 11, 0));
    const std::string message = "Select no more than  2 INCLUDE options, then press <Tab>";
    EXPECT_EQ(afterCity.At(25, 1, message), message);
    const auto& tickets = SnapAt(1);
    // The screen shows the value without the leading blank that the stored value " 5" keeps.
    EXPECT_EQ(tickets.Text(4, 58, 14), "Branch     = 5");
    EXPECT_EQ(tickets.Text(5, 58, 14), "Terms      = 5");
    EXPECT_EQ(tickets.Text(25, 1, 38), "Enter Ticket Selects, then press <Tab>");
    ASSERT_EQ(runs.size(), 1u);
    const auto& c = runs[0];
    // Three user conditions plus the fixed status condition, in slots 1 to 4.
    EXPECT_EQ(c.IncludeCount, 4);
    EXPECT_EQ(c.IncludeChoice[1].option, "17");
    EXPECT_EQ(c.IncludeChoice[2].option, "1");
    EXPECT_EQ(c.IncludeChoice[2].value, "BOSTON");
    EXPECT_EQ(c.IncludeChoice[3].option, "4");
    EXPECT_EQ(c.IncludeChoice[3].value, " 5");
    EXPECT_EQ(c.IncludeChoice[4].option, "13");
    EXPECT_EQ(c.IncludeChoice[4].value, " 5");
}

TEST_F(SelectionMenusTest, YtdSalesValueIsHandedOnAsPlainDigits) {
    RunLoop("2 2 <TAB> J 1000.50 <ENTER> K .5 <ENTER> <SNAP> <TAB> <TAB> - <ESC>");
    const auto& include = SnapAt(0);
    // The equals sign only joins label and value, as in City=BOSTON. The condition itself is
    // strictly greater: the report run test with 500 leaves out a customer at exactly 500.
    EXPECT_EQ(include.At(3, 58, "Ytd Sales >=1000.5"), "Ytd Sales >=1000.5");
    EXPECT_EQ(include.At(4, 58, "Ytd Sales <=.5"), "Ytd Sales <=.5");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].IncludeCount, 3);
    EXPECT_EQ(runs[0].IncludeChoice[2].option, "10");
    EXPECT_EQ(runs[0].IncludeChoice[2].value, "1000.5");
    EXPECT_EQ(runs[0].IncludeChoice[3].option, "11");
    EXPECT_EQ(runs[0].IncludeChoice[3].value, ".5");
}

TEST_F(SelectionMenusTest, EscStepsBackOneLevel) {
    struct Case {
        const char* name;
        std::string script;  // ends on the screen named by the snapshot
        int row, col;
        std::string shown;
    };
    // Esc doesn't always lead to the screen just before. From the ticket form it skips the include
    // menu and returns to the sort menu, and from the printer prompt it returns to the customer
    // menu.
    const std::vector<Case> cases = {
        {"format menu to customers", "1 <ESC> <SNAP>", 3, 2, "CUSTOMER SELECTION"},
        {"sort menu to formats", "1 2 <ESC> <SNAP>", 10, 2, "REPORT FORMATS"},
        {"include menu to sort", "1 2 <TAB> <ESC> <SNAP>", 3, 9, "SORT OPTIONS"},
        {"ticket form to sort", "1 2 <TAB> <TAB> <ESC> <SNAP>", 3, 9, "SORT OPTIONS"},
        {"label menu to tickets", "1 1 <TAB> <TAB> <TAB> <ESC> <SNAP>", 8, 12,
         "TICKET INCLUDE SELECTS"},
        {"label form to label menu", "1 1 <TAB> <TAB> <TAB> 1 <ESC> <SNAP>", 14, 16,
         "Label Selections"},
        {"printer prompt to customers", "1 2 <TAB> <TAB> <TAB> <ESC> <SNAP>", 3, 2,
         "CUSTOMER SELECTION"},
    };
    // Both lists are emptied for each script, or SnapAt(0) would keep showing the first case's
    // screen.
    for (const auto& c : cases) {
        snaps.clear();
        runs.clear();
        RunLoop(c.script);
        EXPECT_EQ(SnapAt(0).Text(c.row, c.col, static_cast<int>(c.shown.size())), c.shown)
            << c.name << ": " << c.script;
        // Stepping back must not start a report, not even from the printer prompt.
        EXPECT_TRUE(runs.empty()) << c.name;
    }
}

TEST_F(SelectionMenusTest, SortScreenAfterEscShowsTheFormatMenuAgain) {
    // Esc on the sort menu brings back the screen saved before the format
    // menu, which then runs again.
    RunLoop("1 2 <ESC> <SNAP> <ESC> <ESC>");
    const auto& formats = SnapAt(0);
    EXPECT_EQ(formats.Text(5, 2, 27), "1 Cash Customers           ");
    EXPECT_EQ(formats.Text(12, 2, 31), "1 Labels / Rolodex / VIP Cards ");
    EXPECT_TRUE(formats.AttrsAre(12, 2, 31, 1));  // the bar back on item 1
    EXPECT_EQ(formats.Char(2, 80), ' ');          // the sort frame is gone
    for (int row = 16; row <= 21; ++row) EXPECT_TRUE(formats.RowBlank(row)) << row;
}

TEST_F(SelectionMenusTest, EscOnTheIncludeMenuDropsTheSortKeys) {
    // B and C leave room for one more sort key, so A becomes the third and closes the sort menu.
    // The keys after it reach the include menu, which the first <ESC> leaves.
    RunLoop("1 2 B C <SNAP> A boston <ENTER> D 7 <ENTER> <ESC> <SNAP> <TAB> <TAB> <TAB> - <ESC>");
    EXPECT_EQ(SnapAt(0).Text(4, 27, 6), "2:City");
    const auto& sortAgain = SnapAt(1);
    EXPECT_EQ(sortAgain.Text(3, 9, 16), "SORT OPTIONS    ");
    EXPECT_EQ(sortAgain.Text(3, 27, 6), "      ");
    EXPECT_EQ(sortAgain.Text(4, 27, 6), "      ");
    // The include box is wiped together with the sort keys.
    EXPECT_EQ(sortAgain.Text(3, 58, 11), std::string(11, ' '));
    ASSERT_EQ(runs.size(), 1u);
    // With the old keys dropped, <TAB> on the empty sort menu falls back to the customer code, and
    // the slots behind it must be empty again.
    EXPECT_EQ(runs[0].SortCount, 1);
    EXPECT_EQ(runs[0].SortChoice, (std::array<std::string, 4>{"", "1", "", ""}));
    EXPECT_EQ(runs[0].IncludeCount, 1);
    // The count alone would hide a leftover, so the slot behind it is checked as well.
    EXPECT_EQ(runs[0].IncludeChoice[2].option, "");
}

TEST_F(SelectionMenusTest, PrinterReadyPromptThenTheRunThenTheFirstMenu) {
    RunLoop("1 2 <TAB> <TAB> <TAB> <SNAP> X - <SNAP> <ESC>");
    const auto& prompt = SnapAt(0);
    EXPECT_EQ(prompt.Text(25, 1, 36), "Ready Printer With Paper...Press <->");
    EXPECT_NE(prompt.Row(22).find("<Esc>"), std::string::npos);
    EXPECT_EQ(prompt.Char(25, 40), '_');
    // An unknown key neither starts the run nor leaves the prompt; only the minus key that follows
    // starts it.
    ASSERT_EQ(runs.size(), 1u);  // X is not a key of tables 1 or 5
    const auto& again = SnapAt(1);
    EXPECT_EQ(again.Text(3, 2, 18), "CUSTOMER SELECTION");
    // Row 12 held the first item of the format menu, so a blank row means the first menu was drawn
    // on a cleared screen.
    EXPECT_TRUE(again.RowBlank(12));
}

TEST_F(SelectionMenusTest, EachPassStartsWithFreshChoices) {
    // An account run with tickets listed, then a label run for cash customers.
    RunLoop(
        "2 2 B <TAB> A x <ENTER> <TAB> N Y Y Y <TAB> <TAB> - "
        "1 1 <TAB> <TAB> <TAB> 2 <TAB> - <ESC>");
    // Both passes must have reached the run before runs[1] is read.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].ListDropIns, "Y");
    EXPECT_TRUE(runs[0].PageEjectOnChange);
    EXPECT_EQ(runs[0].IncludeCount, 2);
    // The second pass types no sort key, condition or ticket answer, so anything left from the
    // first would show here: sort option 2, the city condition, the listed drop-ins or the page
    // eject.
    const auto& labels = runs[1];
    EXPECT_EQ(labels.CustomerSelection, 1);
    EXPECT_EQ(labels.ReportFormat, 1);
    EXPECT_EQ(labels.SortChoice, (std::array<std::string, 4>{"", "1", "", ""}));
    EXPECT_EQ(labels.IncludeCount, 1);
    EXPECT_EQ(labels.PrintAllCustomers, "N");
    EXPECT_EQ(labels.ListPickUps, "N");
    EXPECT_EQ(labels.ListDropIns, "N");
    EXPECT_FALSE(labels.PageEjectOnChange);
    EXPECT_EQ(labels.DueDateFilter, "N");
    // The one choice the second pass makes itself, with key 2 on the label menu.
    EXPECT_EQ(labels.LabelKind, 2);
}

}  // namespace
}  // namespace kw::cusrep
