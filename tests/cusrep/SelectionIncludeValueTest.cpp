// The value prompts of the include options: the bar text, question and field
// of every option, the checks with and without the bell, and the value kept.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cusrep/CusrepFixture.h"
#include "cusrep/Selection.h"

namespace kw::cusrep {
namespace {

// Checks how the value of an include option is asked for, refused and handed back. The prompt
// tests type a key script into a single question through Ask and then read the screen snapshots
// that the run left behind. One test calls the acceptance check directly instead, so it can try
// values that no keystrokes produce. Snapshots pile up over the runs of a test, so a loop has to
// clear them before each case; otherwise the first snapshot and the bell count would include
// earlier cases.
class IncludeValueTest : public testing::CusrepFixture {
  protected:
    // Asks option number's value with the keys of the script.
    std::string Ask(int number, const std::string& script) {
        // Stays in place if the prompt never returns, so a missing answer can't be mistaken for an
        // empty value.
        std::string value = "(not asked)";
        auto outcome = Run(
            script, [&](CusrepSession& session) { value = IncludeValuePrompt(session, number); });
        EXPECT_EQ(outcome.status, 0) << "keys left the prompt unanswered: " << script;
        return value;
    }
    // Sums over all snapshots of the run. A script without <SNAP> still leaves one, taken at the
    // end, so its rings are counted too.
    int Bells() const {
        int bells = 0;
        for (const auto& snap : snaps) bells += snap.bells;
        return bells;
    }
};

TEST_F(IncludeValueTest, EveryOptionShowsItsBarQuestionAndField) {
    struct Case {
        int number;
        std::string bar;
        std::string question;
        int col;
        int fieldCells;  // underscores of the empty field
        // Must finish the prompt, as Ask expects status 0. A value that fills its field needs no
        // <ENTER>: 12 ends the two-cell branch field, while X in the 15-cell city field needs the
        // key.
        std::string keys;
    };
    const std::vector<Case> cases = {
        {1, " Print Customers With City Name = ", "Which City ?", 14, 15, "X <ENTER>"},
        {2, " Print Customers With Zip Code Like ", "Which Zip ? ", 14, 9, "9 <ENTER>"},
        {3, " (P,D) Print Customers With Release Code = (P=Pick-Up / D=Delivery ) ", "P OR D ?", 14,
         1, "P"},
        {4, " (1-99) Print Customers With Branch Code = ", "Which Branch?", 15, 2, "12"},
        {5, " (0-10) Print Customers With Sales Tax Table Code = ", "Which Tax Code?", 17, 2, "10"},
        {6, " Print Customers With Class Code = ", "Which Class?", 14, 2, "AB"},
        {7, " Print Customers With Account Rep. Code = ", "Which Acc Rep?", 18, 2, "AB"},
        {8, " Print Customers With Route Description = ", "Which Route?", 14, 6, "R <ENTER>"},
        {9, " Print Customers With Reference = ", "What Reference?", 17, 15, "R <ENTER>"},
        {10, " Print Customers With Ytd Sales Greater Than ", "What Amount?", 14, 8, "1 <ENTER>"},
        {11, " Print Customers With Ytd Sales Less Than ", "What Amount?", 14, 8, "1 <ENTER>"},
        {12, " Print Customers With Billing Cycle Code = ", "Which Bill Cycle?", 19, 2, "AB"},
        {13, " (0-9) Print Customers With Terms Table Code = ", "Which Terms?", 14, 1, "1"},
        {14, " (1-30) Print Customers With Message Table Code = ", "Which Message?", 16, 2, "12"},
        {15, " (0-20) Print Customers With Credit Limit Table Code = ", "Which Credit Limit?", 21,
         2, "12"},
        {16, " (Y,N) Print Customers With Finance Charge Toggle = ", "Y OR N ? ", 12, 1, "Y"},
    };
    for (const auto& c : cases) {
        snaps.clear();
        // <SNAP> comes first, so the screen is caught while the field is still empty.
        Ask(c.number, "<SNAP> " + c.keys);
        const auto& prompt = SnapAt(0);
        const std::string bar = prompt.Row(22);
        const auto at = bar.find(c.bar);
        // An assertion, because the position found is used in the arithmetic below.
        ASSERT_NE(at, std::string::npos) << c.number;
        // Centred at column 40 - length / 2, rounded either way.
        const double col = 40.0 - static_cast<double>(c.bar.size()) / 2.0;
        // The found position counts from 0 and screen columns from 1, hence the + 1. The city text
        // has 34 characters and must start at column 23; the class text has 35, giving 22.5, so 22
        // and 23 both pass.
        EXPECT_LE(std::abs(static_cast<double>(at + 1) - col), 0.5) << c.number;
        EXPECT_TRUE(prompt.AttrsAre(22, 1, 80, 2)) << c.number;
        EXPECT_EQ(prompt.At(25, 1, c.question), c.question) << c.number;
        EXPECT_TRUE(prompt.AttrsAre(25, 1, static_cast<int>(c.question.size()), 1)) << c.number;
        // The field on row 25 at its column: F fields of width 7 with 2
        // decimals show 8 underscores, the point and 2 more.
        EXPECT_EQ(prompt.Text(25, c.col, c.fieldCells), std::string(c.fieldCells, '_')) << c.number;
        // A blank just before the field proves that it starts at this column and not further left.
        EXPECT_EQ(prompt.Char(25, c.col - 1), ' ') << c.number;
        EXPECT_EQ(prompt.image.cursorRow, 25) << c.number;
        EXPECT_EQ(prompt.image.cursorCol, c.col) << c.number;
    }
}

TEST_F(IncludeValueTest, ValuesKeptAndRefusals) {
    struct Case {
        const char* what;
        int number;
        std::string keys;
        std::string value;
        // Rings over the whole script; a value refused quietly adds nothing.
        int bells;
    };
    // Codes come back right-justified in two characters, even terms 5 from its one-cell field.
    // Amounts lose trailing zeros, and an empty amount becomes 0. In "00 <ENTER> 99" the zeros
    // fill the branch field and are refused, <ENTER> then gives an empty value that is refused as
    // well, and 99 is kept, all without a bell.
    const std::vector<Case> cases = {
        {"city upper case", 1, "boston <ENTER>", "BOSTON", 0},
        {"city with a backslash", 1, "new\\york <ENTER> boston <ENTER>", "BOSTON", 1},
        {"zip with a backslash", 2, "9\\ <ENTER> 92835 <ENTER>", "92835", 1},
        {"route with a backslash", 8, "\\ <ENTER> r1 <ENTER>", "R1", 1},
        {"reference with a backslash", 9, "a\\b <ENTER> ab <ENTER>", "AB", 1},
        {"class with a backslash", 6, "\\a ab", "AB", 1},
        {"acc rep with a backslash", 7, "a\\ 7 <ENTER>", " 7", 1},
        {"bill cycle with a backslash", 12, "\\ <ENTER> 3 <ENTER>", " 3", 1},
        {"release x refused", 3, "x d", "D", 1},
        {"release p", 3, "p", "P", 0},
        {"branch 0 asked again quietly", 4, "0 <ENTER> 5 <ENTER>", " 5", 0},
        {"branch 00 and empty asked again quietly", 4, "00 <ENTER> 99", "99", 0},
        {"branch 1", 4, "1 <ENTER>", " 1", 0},
        {"tax 11 rings", 5, "11 10", "10", 1},
        {"tax 0", 5, "0 <ENTER>", " 0", 0},
        {"class ab", 6, "ab", "AB", 0},
        {"class a", 6, "a <ENTER>", " A", 0},
        {"acc rep", 7, "k <ENTER>", " K", 0},
        {"Ytd Sales > 1000.50", 10, "1000.50 <ENTER>", "1000.5", 0},
        {"Ytd Sales < .5", 11, ".5 <ENTER>", ".5", 0},
        {"Ytd Sales > 0", 10, "<ENTER>", "0", 0},
        {"Ytd Sales > 250", 10, "250 <ENTER>", "250", 0},
        {"bill cycle", 12, "m <ENTER>", " M", 0},
        {"terms 5", 13, "5", " 5", 0},
        {"message 0 accepted", 14, "0 <ENTER>", " 0", 0},
        {"message 31 rings", 14, "31 30", "30", 1},
        {"credit limit 21 rings", 15, "21 20", "20", 1},
        {"credit limit 0", 15, "0 <ENTER>", " 0", 0},
        {"toggle empty rings", 16, "<ENTER> y", "Y", 1},
        {"toggle n", 16, "n", "N", 0},
    };
    for (const auto& c : cases) {
        snaps.clear();
        EXPECT_EQ(Ask(c.number, c.keys), c.value) << c.what;
        EXPECT_EQ(Bells(), c.bells) << c.what;
    }
}

// Pins both ends of the numeric ranges: branch 1 to 99 refuses quietly, while tax, terms, message
// and credit limit ring above 10, 9, 30 and 20. An empty branch is refused like 0.
TEST_F(IncludeValueTest, ChecksOfTheTypedValues) {
    // Values the fields cannot produce still meet the checks (branch 100
    // cannot be typed in its 2-digit field).
    struct Case {
        int number;
        std::string value;
        bool accepted;
        bool bell;
    };
    const std::vector<Case> cases = {
        {4, "0", false, false},      {4, "100", false, false}, {4, "99", true, false},
        {4, "", false, false},       {5, "11", false, true},   {5, "10", true, false},
        {5, "0", true, false},       {13, "9", true, false},   {13, "10", false, true},
        {14, "0", true, false},      {14, "30", true, false},  {14, "31", false, true},
        {15, "20", true, false},     {15, "21", false, true},  {3, "D", true, false},
        {3, "P", true, false},       {3, "", false, true},     {3, "X", false, true},
        {16, "Y", true, false},      {16, "N", true, false},   {16, "", false, true},
        {1, "BOS", true, false},     {1, "A\\B", false, true}, {2, "\\", false, true},
        {10, "1000.5", true, false},
    };
    for (const auto& c : cases) {
        bool bell = false;
        EXPECT_EQ(IncludeValueAccepted(c.number, c.value, bell), c.accepted)
            << c.number << " " << c.value;
        // The bell is compared for refused values only; for accepted ones the test leaves its
        // state open.
        if (!c.accepted) {
            EXPECT_EQ(bell, c.bell) << c.number << " " << c.value;
        }
    }
}

// 11 fills the two-cell field and is refused at once, so the snapshot shows the second asking. The
// underscores prove that the refused digits were wiped; 3 then ends the prompt.
TEST_F(IncludeValueTest, ARefusedValueIsAskedAgainOnAFreshPrompt) {
    Ask(5, "11 <SNAP> 3 <ENTER>");
    const auto& again = SnapAt(0);
    EXPECT_EQ(again.bells, 1);
    EXPECT_EQ(again.At(25, 1, "Which Tax Code?"), "Which Tax Code?");
    EXPECT_EQ(again.Text(25, 17, 2), "__");
}

}  // namespace
}  // namespace kw::cusrep
