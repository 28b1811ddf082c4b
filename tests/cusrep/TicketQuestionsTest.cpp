// The ticket questions: the TICKET INCLUDE SELECTS form, the LIST DROP-IN
// TICKET SELECTS form, the answers they leave, and the frame they turn the
// selection screen into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cusrep/CusrepFixture.h"
#include "cusrep/Selection.h"
#include "cusrep/TicketQuestions.h"

namespace kw::cusrep {
namespace {

class TicketQuestionsTest : public testing::CusrepFixture {
  protected:
    // Asks the ticket questions for a report format with the given first
    // sort key; answered tells whether they were answered (not left by Esc).
    ReportChoices Ask(const std::string& script, int format = 2, const std::string& firstKey = "1",
                      const ReportChoices& before = ReportChoices{}) {
        ReportChoices after;
        Run(script, [&](CusrepSession& session) {
            session.choices = before;
            session.choices.ReportFormat = format;
            session.choices.SortChoice[1] = firstKey;
            answered = TicketQuestions(session);
            after = session.choices;
        });
        return after;
    }
    bool answered = false;
};

TEST_F(TicketQuestionsTest, TicketIncludeSelectsForm) {
    Ask("<SNAP> <TAB>", 2, "3");
    const auto& form = SnapAt(0);
    // Style 5, layout 3: heading box rows 7-9, the rows from 10, labels
    // right-justified to the heading's 56 characters left of column 69.
    EXPECT_EQ(form.At(8, 12, "TICKET INCLUDE SELECTS "), "TICKET INCLUDE SELECTS ");
    const std::vector<std::string> labels = {
        "Print ALL Customers? (N=Only with Active Drop-Ins) (Y,N)",
        "List the Pick-Up Tickets of each customer? (Y,N)",
        "List the Drop-In Tickets of each customer? (Y,N)",
        "Page eject on a change in (1:City)? (Y,N)"};
    for (int i = 0; i < 4; ++i) {
        const std::string& label = labels[static_cast<std::size_t>(i)];
        EXPECT_EQ(form.At(10 + i, 68 - static_cast<int>(label.size()), label), label) << i;
        EXPECT_EQ(form.Text(10 + i, 69, 1), "N") << i;
    }
    EXPECT_EQ(form.Attr(10, 69), 1);  // the bar on the first answer
    EXPECT_EQ(form.Attr(11, 69), 2);
    EXPECT_EQ(form.Char(14, 11), 192);
    EXPECT_EQ(form.Char(14, 71), 217);
    EXPECT_EQ(form.At(25, 1, "Enter Ticket Selects, then press <Tab>"),
              "Enter Ticket Selects, then press <Tab>");
    EXPECT_NE(form.Row(22).find("<Esc>"), std::string::npos);
    EXPECT_TRUE(answered);
}

TEST_F(TicketQuestionsTest, AnswersOfTheFirstForm) {
    struct Case {
        std::string keys;
        std::string printAll, pickUps, dropIns;
        bool eject;
    };
    const std::vector<Case> cases = {
        {"<TAB>", "N", "N", "N", false},
        {"Y Y N Y <TAB>", "Y", "Y", "N", true},
        {"<ENTER> Y <SPACE>", "N", "Y", "N", false},  // the space bar also ends the form
        {"y n n n y <TAB>", "Y", "N", "N", true},     // the last row stays current
    };
    for (const auto& c : cases) {
        snaps.clear();
        ReportChoices a = Ask(c.keys);
        EXPECT_TRUE(answered) << c.keys;
        EXPECT_EQ(a.PrintAllCustomers, c.printAll) << c.keys;
        EXPECT_EQ(a.ListPickUps, c.pickUps) << c.keys;
        EXPECT_EQ(a.ListDropIns, c.dropIns) << c.keys;
        EXPECT_EQ(a.PageEjectOnChange, c.eject) << c.keys;
        EXPECT_EQ(a.DueDateFilter, "N") << c.keys;
        EXPECT_EQ(a.CompletedOnly, "") << c.keys;
        EXPECT_EQ(Last().Row(15).find("LIST DROP-IN"), std::string::npos) << c.keys;
    }
}

TEST_F(TicketQuestionsTest, EscOnTheFirstFormLeaves) {
    Ask("<ESC>");
    EXPECT_FALSE(answered);
}

TEST_F(TicketQuestionsTest, DropInTicketSelectsForm) {
    Ask("N N Y N <TAB> <SNAP> <TAB>");
    const auto& form = SnapAt(0);
    EXPECT_EQ(form.At(15, 18, "LIST DROP-IN TICKET SELECTS"), "LIST DROP-IN TICKET SELECTS");
    EXPECT_EQ(form.At(17, 18, "List Only Completed Tickets?  (N=List ALL)    (Y,N) Y"),
              "List Only Completed Tickets?  (N=List ALL)    (Y,N) Y");
    EXPECT_EQ(form.At(18, 18, "List Tickets of what Due Date? (00/00/00=ALL dates) 01/31/95"),
              "List Tickets of what Due Date? (00/00/00=ALL dates) 01/31/95");
    EXPECT_EQ(form.Char(19, 17), 192);
    EXPECT_EQ(form.Char(19, 78), 217);
    EXPECT_EQ(form.At(25, 1, "Enter Drop-In Ticket Selects, then press <Tab>"),
              "Enter Drop-In Ticket Selects, then press <Tab>");
}

TEST_F(TicketQuestionsTest, DropInAnswers) {
    struct Case {
        std::string keys;  // on the drop-in form
        std::string completed, dueDate, filter;
    };
    const std::vector<Case> cases = {
        {"<TAB>", "Y", "013195", "Y"},                 // today, as offered
        {"N 000000 <TAB>", "N", "000000", "N"},        // 00/00/00 lists every date
        {"<ENTER> 123186 <TAB>", "Y", "123186", "Y"},  // a date of its own
    };
    for (const auto& c : cases) {
        snaps.clear();
        ReportChoices a = Ask("Y Y Y Y <TAB> " + c.keys);
        EXPECT_TRUE(answered) << c.keys;
        EXPECT_EQ(a.ListDropIns, "Y") << c.keys;
        EXPECT_EQ(a.ListPickUps, "Y") << c.keys;
        EXPECT_TRUE(a.PageEjectOnChange) << c.keys;
        EXPECT_EQ(a.CompletedOnly, c.completed) << c.keys;
        EXPECT_EQ(a.DueDate, c.dueDate) << c.keys;
        EXPECT_EQ(a.DueDateFilter, c.filter) << c.keys;
    }
}

// The due date is taken as typed, without the bell: month 00 lists every
// date whatever its day and year, and six digits the calendar lacks are a
// threshold all the same.
TEST_F(TicketQuestionsTest, DueDatesAreTakenAsTyped) {
    struct Case {
        std::string typed;
        std::string filter;
    };
    const std::vector<Case> cases = {
        {"001526", "N"}, {"000026", "N"}, {"000000", "N"}, {"023026", "Y"},
        {"130126", "Y"}, {"022900", "Y"}, {"123186", "Y"},
    };
    for (const auto& c : cases) {
        snaps.clear();
        ReportChoices a = Ask("Y Y Y Y <TAB> N " + c.typed + " <TAB>");
        EXPECT_TRUE(answered) << c.typed;
        EXPECT_EQ(Last().bells, 0) << c.typed;
        EXPECT_EQ(a.DueDate, c.typed);
        EXPECT_EQ(a.DueDateFilter, c.filter) << c.typed;
        EXPECT_EQ(a.CompletedOnly, "N") << c.typed;
    }
}

TEST_F(TicketQuestionsTest, EscOnTheDropInFormAsksBothFormsAgain) {
    ReportChoices a = Ask("Y Y Y Y <TAB> N <ESC> <SNAP> <TAB>");
    const auto& again = SnapAt(0);
    EXPECT_EQ(again.At(8, 12, "TICKET INCLUDE SELECTS"), "TICKET INCLUDE SELECTS");
    for (int row = 10; row <= 13; ++row) EXPECT_EQ(again.Text(row, 69, 1), "N") << row;
    for (int row = 15; row <= 20; ++row) {
        EXPECT_EQ(again.Text(row, 9, 71), std::string(71, ' ')) << row;  // the drop-in form is gone
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(a.ListDropIns, "N");
    EXPECT_EQ(a.ListPickUps, "N");
    EXPECT_FALSE(a.PageEjectOnChange);
    EXPECT_EQ(a.DueDateFilter, "N");
    EXPECT_EQ(a.CompletedOnly, "");
}

TEST_F(TicketQuestionsTest, LabelsAskOnlyTheFirstQuestion) {
    ReportChoices before;
    before.ListPickUps = before.ListDropIns = "Y";
    before.PageEjectOnChange = true;
    before.CompletedOnly = "Y";
    before.DueDateFilter = "Y";
    ReportChoices a = Ask("<SNAP> N <DOWN> Y <TAB>", 1, "1", before);
    const auto& form = SnapAt(0);
    EXPECT_EQ(form.At(10, 12, "Print ALL Customers? (N=Only with Active Drop-Ins) (Y,N) N"),
              "Print ALL Customers? (N=Only with Active Drop-Ins) (Y,N) N");
    EXPECT_EQ(form.Char(11, 11), 192);  // the bottom border under row 1
    EXPECT_EQ(form.Row(12).find("Pick-Up"), std::string::npos);
    EXPECT_TRUE(answered);
    EXPECT_EQ(a.PrintAllCustomers, "Y");  // the bar stays on row 1
    EXPECT_EQ(a.ListPickUps, "N");
    EXPECT_EQ(a.ListDropIns, "N");
    EXPECT_FALSE(a.PageEjectOnChange);
    EXPECT_EQ(a.CompletedOnly, "");
    EXPECT_EQ(a.DueDateFilter, "N");
}

// The option menus become one frame with the SORT BY and INCLUDE ONLY boxes
// on its top border.
TEST_F(TicketQuestionsTest, SelectionScreenTurnedIntoTheFrame) {
    Run("2 2 B C <TAB> A boston <ENTER> <TAB> <SNAP>",
        [](CusrepSession& session) { RunCustomerReports(session, [](CusrepSession&) {}); });
    const auto& screen = SnapAt(0);
    EXPECT_EQ(screen.Char(2, 8), 218);
    EXPECT_EQ(screen.Char(2, 80), 191);
    EXPECT_EQ(screen.Char(21, 8), 192);
    EXPECT_EQ(screen.Char(21, 80), 217);
    for (int col = 9; col <= 25; ++col) EXPECT_EQ(screen.Char(2, col), 196) << col;
    for (int col = 39; col <= 56; ++col) EXPECT_EQ(screen.Char(2, col), 196) << col;
    for (int row = 3; row <= 6; ++row) {
        EXPECT_EQ(screen.Text(row, 9, 17), std::string(17, ' ')) << row;
        EXPECT_EQ(screen.Text(row, 39, 18), std::string(18, ' ')) << row;
    }
    EXPECT_EQ(screen.Text(2, 27, 7), "SORT BY");
    EXPECT_EQ(screen.Text(3, 27, 6), "1:Name");
    EXPECT_EQ(screen.Text(4, 27, 6), "2:City");
    EXPECT_EQ(screen.Char(6, 26), 192);
    EXPECT_EQ(screen.Text(2, 58, 12), "INCLUDE ONLY");
    EXPECT_EQ(screen.Text(3, 58, 11), "City=BOSTON");
    EXPECT_EQ(screen.Char(6, 79), 217);
    EXPECT_TRUE(screen.AttrsAre(2, 39, 18, 0));  // the line in the frame attribute
    EXPECT_EQ(screen.Text(5, 2, 6), "1 Cash");   // the strip left of the frame stays
}

}  // namespace
}  // namespace kw::cusrep
