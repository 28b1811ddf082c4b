/*
 * Checks the texts, columns and attribute bytes that the message, header, key bar and prompt
 * routines leave on the 25 by 80 page. Tests start from a fresh ScreenFixture, often cover the
 * rows concerned with 'x' so that leftovers show, call one routine and then read the page back.
 * Routines that wait for a key take it from a script, which has to be queued before the call. Such
 * a wait may blank its own row before it returns, so its prompt is checked on the page recorded in
 * display.presented at the first read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/Messages.h"
#include "screen/ScreenFixture.h"

namespace kw::screen {
namespace {

using testing::ScreenFixture;

// Bytes as they stand in a cell, not codes for SetAttribute: codes 0, 1, 2 and 3 give 0x02, 0x0F,
// 0x70 and 0x01.
constexpr std::uint8_t kNormal = 0x02, kBright = 0x0F, kReverse = 0x70, kUnderline = 0x01;

class MessagesTest : public ::testing::Test {
  protected:
    ScreenFixture f;

    // Code 6 gives byte 0xF0, which none of the four constants above equals, so a cell the tested
    // routine missed fails an attribute check too. The code also stays current, so a later check
    // for kBright proves that the routine set it.
    void FillRows(int from, int to) {
        f.s.video.SetAttribute(6);
        for (int row = from; row <= to; ++row) f.s.video.WriteText(row, 1, std::string(80, 'x'));
    }
    // A row of the page shown before the first key of a wait was read.
    std::string ShownRow(std::size_t image, int row) const {
        std::string text;
        for (int col = 1; col <= 80; ++col) {
            // A cell is two bytes, character then attribute, and a row is 160 bytes: row 25,
            // column 1 starts at byte 3840. The at() call throws when no page was presented, which
            // fails the test instead of reading past the vector.
            text += static_cast<char>(
                f.display.presented.at(image).cells[(row - 1) * 160 + (col - 1) * 2]);
        }
        return text;
    }
    // The attribute is the second byte of the cell, so row 25, column 16 is byte 3840 + 30 + 1 =
    // 3871.
    std::uint8_t ShownAttr(std::size_t image, int row, int col) const {
        return f.display.presented.at(image).cells[(row - 1) * 160 + (col - 1) * 2 + 1];
    }
};

TEST_F(MessagesTest, ShowMessageWithStationAndTime) {
    FillRows(24, 25);
    ShowMessage(f.s, "Select Option");
    EXPECT_EQ(f.Text(25, 1, 13), "Select Option");
    EXPECT_TRUE(f.AttrsAre(25, 1, 13, kBright));
    EXPECT_EQ(f.Text(25, 14, 50), std::string(50, ' '));  // the old row is gone
    // Station " 3" and 14:05 give 16 characters in columns 64 to 79, and column 80 stays blank.
    EXPECT_EQ(f.Text(25, 64, 17), "Stn: 3   2:05 PM ");
    EXPECT_TRUE(f.AttrsAre(25, 64, 16, kNormal));
    // Row 24 loses columns 71 to 80 only; the message must leave the rest of that row alone.
    EXPECT_EQ(f.Text(24, 1, 70), std::string(70, 'x'));
    EXPECT_EQ(f.Text(24, 71, 10), std::string(10, ' '));
    EXPECT_EQ(f.dates.TimeText, " 2:05 PM");
    EXPECT_EQ(f.s.video.CurrentAttribute(), kBright);
}

TEST_F(MessagesTest, StatusLineFollowsTheClock) {
    f.clock.Set({1995, 1, 31, 9, 7, 0});
    // A two-digit number fills both places after the colon, while the hour 9 still gets a leading
    // blank, so the line keeps its 16 characters.
    f.s.workstationNumber = "12";
    StatusLine(f.s);
    EXPECT_EQ(f.Text(25, 64, 16), "Stn:12   9:07 AM");
}

TEST_F(MessagesTest, WaitEscWithMessageLayout) {
    // Codes 65 and 13 are not in key table 1, so the wait must swallow them and end on the third
    // read.
    f.keys.Type("A").Codes({"13"}).Esc();
    WaitEscWithMessage(f.s, "Fourteen chars");
    EXPECT_EQ(f.s.input.LastEntry, "ESC");
    EXPECT_EQ(f.keys.reads, 3);  // only the key of table 1 ends the wait
    // The prompt is already gone when the call returns, hence the checks of the recorded page
    // below.
    EXPECT_EQ(f.s.video.RowText(25), std::string(80, ' '));

    const std::string shown = ShownRow(0, 25);
    EXPECT_EQ(shown.substr(0, 15), " Fourteen chars");
    EXPECT_EQ(shown.substr(15, 14), "...Press <Esc>");
    // Index 32 is column 33, where the cursor stands as well: the text ends at column 29 and three
    // columns lie between.
    EXPECT_EQ(shown.substr(32, 1), "_");
    for (int col = 1; col <= 15; ++col) EXPECT_EQ(ShownAttr(0, 25, col), kReverse) << col;
    for (int col = 16; col <= 29; ++col) EXPECT_EQ(ShownAttr(0, 25, col), kBright) << col;
    EXPECT_EQ(f.display.presented[0].cursorCol, 33);
    EXPECT_EQ(f.display.presented[0].cursorRow, 25);
}

TEST_F(MessagesTest, WaitEscLeavesLastEntryEmpty) {
    // The text after Esc stays queued; four reads prove that the wait takes nothing beyond the key
    // that ends it.
    f.keys.Codes({"13", "9", "072"}).Esc().Type("left over");
    // A value set beforehand shows that the wait empties LastEntry itself, unlike
    // WaitEscWithMessage, which leaves "ESC" there.
    f.s.input.LastEntry = "old";
    WaitEsc(f.s);
    EXPECT_EQ(f.s.input.LastEntry, "");
    EXPECT_EQ(f.keys.reads, 4);
    EXPECT_EQ(f.s.video.RowText(25), std::string(80, ' '));

    const std::string shown = ShownRow(0, 25);
    EXPECT_EQ(shown.substr(0, 16), "Press  <Esc>   _");
    for (int col = 1; col <= 5; ++col) EXPECT_EQ(ShownAttr(0, 25, col), kBright) << col;
    // The reverse part takes in one blank on either side of <Esc>, which itself stands in columns
    // 8 to 12.
    for (int col = 7; col <= 13; ++col) EXPECT_EQ(ShownAttr(0, 25, col), kReverse) << col;
    EXPECT_EQ(f.display.presented[0].cursorCol, 16);
}

TEST_F(MessagesTest, HeaderBar) {
    struct Case {
        const char* title;
        int titleCol;
        std::uint8_t titleAttr;
    };
    // The expected columns are 40 less half the bare title, rounded down: 17 characters give 32
    // and 23 give 29. The blank before the title stands there, so its first letter is one column
    // further right. The first title equals the companyName set by the fixture.
    const std::vector<Case> cases = {
        {"Sunshine Cleaners", 32, kReverse},       // the company name blends in
        {"Customer Master Reports", 29, kBright},  // any other title stands out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        FillRows(1, 1);
        ShowHeader(f.s, "CUSREP", c.title, "01/31/95");
        const std::string title = std::string(" ") + c.title + " ";
        const int width = static_cast<int>(title.size());
        EXPECT_EQ(f.Text(1, 1, 8), " CUSREP ");
        EXPECT_EQ(f.Text(1, 72, 9), "01/31/95 ");
        EXPECT_EQ(f.Text(1, c.titleCol, width), title);
        // The whole row is compared, so a cell still holding 0xF0 from FillRows would fail.
        for (int col = 1; col <= 80; ++col) {
            const bool inTitle = col >= c.titleCol && col < c.titleCol + width;
            EXPECT_EQ(f.s.video.AttributeAt(1, col), inTitle ? c.titleAttr : kReverse) << col;
        }
        EXPECT_EQ(f.s.video.CurrentAttribute(), kBright);
    }
}

TEST_F(MessagesTest, PrintAtAttrKeepsTheAttribute) {
    PrintAtAttr(f.s, 10, 5, "X", 2);
    // PrintAt is given no attribute, so this text shows that code 2 from the call before is still
    // current.
    PrintAt(f.s, 11, 5, "Y");
    EXPECT_EQ(f.Text(10, 5, 1), "X");
    EXPECT_EQ(f.Text(11, 5, 1), "Y");
    EXPECT_EQ(f.s.video.AttributeAt(10, 5), kReverse);
    EXPECT_EQ(f.s.video.AttributeAt(11, 5), kReverse);
    EXPECT_EQ(f.CursorCol(), 6);
}

TEST_F(MessagesTest, CentredTexts) {
    // The start is 40 less half the length, rounded down: 20 characters start at 30, three at 39.
    // A text of 80 gives column 0, which lies off the page, so only its cursor is checked.
    const std::vector<std::pair<std::string, int>> cases = {
        {std::string(20, 'c'), 30}, {"abc", 39}, {"", 40}, {std::string(80, 'w'), 0}};
    for (const auto& [text, col] : cases) {
        // Without this the 20 letters of the first case, in columns 30 to 49, would still stand to
        // the left of "abc".
        f.s.video.ClearRow(12);
        PrintCentered(f.s, 12, text, 4);
        if (!text.empty() && col >= 1) {
            EXPECT_EQ(f.Text(12, col, static_cast<int>(text.size())), text);
            EXPECT_EQ(f.s.video.AttributeAt(12, col), 0x09);
            EXPECT_EQ(f.Text(12, col - 1, 1), " ");
        }
        // The cursor follows the text but stops at column 80: 30 + 20 gives 50, and the empty text
        // leaves it at 40.
        EXPECT_EQ(f.CursorCol(), std::min(col + static_cast<int>(text.size()), 80));
    }
}

TEST_F(MessagesTest, KeyBarBlanksRows22To25) {
    // Row 21 is filled too, to show that the blanking starts no higher than row 22.
    FillRows(21, 25);
    ShowKeyBar(f.s, "<Esc>");
    EXPECT_EQ(f.s.video.RowText(21), std::string(80, 'x'));
    EXPECT_EQ(f.Text(22, 38, 5), "<Esc>");
    EXPECT_TRUE(f.AttrsAre(22, 1, 80, kReverse));
    for (int row = 23; row <= 25; ++row) {
        EXPECT_EQ(f.s.video.RowText(row), std::string(80, ' ')) << row;
        EXPECT_TRUE(f.AttrsAre(row, 1, 80, kNormal)) << row;
    }
    EXPECT_EQ(f.s.video.CurrentAttribute(), kBright);
}

TEST_F(MessagesTest, InfoLineInUnderline) {
    FillRows(23, 23);
    ShowInfoLine(f.s, "Enter the code");
    EXPECT_EQ(f.s.video.RowText(23), "Enter the code" + std::string(66, ' '));
    // The underline runs over the 66 blanks after the text as well.
    EXPECT_TRUE(f.AttrsAre(23, 1, 80, kUnderline));
    EXPECT_EQ(f.s.video.CurrentAttribute(), kBright);
}

TEST_F(MessagesTest, PromptLineOnRow25) {
    FillRows(25, 25);
    // Two characters do not fill the 3 passed below, so Enter has to end the entry. The prompt box
    // test passes 2 and queues no Enter.
    f.keys.Type("AB").Enter();
    PromptLine(f.s, "Enter Code:", "A", 3, 0);
    EXPECT_EQ(f.s.input.LastEntry, "AB");
    EXPECT_EQ(f.s.video.RowText(25).substr(0, 18), "xEnter Code: AB   ");
    EXPECT_EQ(f.Text(25, 79, 2), "xx");  // columns 2 to 78 only
    EXPECT_TRUE(f.AttrsAre(25, 2, 11, kBright));
}

TEST_F(MessagesTest, PromptBoxDrawsItsBoxAndReadsTheField) {
    // Nothing follows the two characters: a further read would find the script at its end and
    // throw ProgramEnd.
    f.keys.Type("01");
    PromptBox(f.s, "Billing Cycle Code?", 7, 40, "A", 2, 0);
    EXPECT_EQ(f.s.input.LastEntry, "01");
    // p is 21 characters: the box runs from (6,39) to (8,67), the field at column 63.
    EXPECT_EQ(f.s.video.CharAt(6, 39), 201);
    EXPECT_EQ(f.s.video.CharAt(6, 67), 187);
    EXPECT_EQ(f.s.video.CharAt(8, 39), 200);
    EXPECT_EQ(f.s.video.CharAt(8, 67), 188);
    EXPECT_EQ(f.s.video.CharAt(7, 39), 186);
    EXPECT_EQ(f.s.video.CharAt(7, 67), 186);
    EXPECT_EQ(f.s.video.CharAt(6, 68), ' ');
    EXPECT_EQ(f.Text(7, 40, 21), " Billing Cycle Code? ");
    EXPECT_TRUE(f.AttrsAre(7, 40, 21, kReverse));
    EXPECT_EQ(f.Text(7, 63, 2), "01");
}

TEST_F(MessagesTest, PrinterReadyPrompt) {
    struct Case {
        std::vector<const char*> keys;
        bool print;
        int reads;
    };
    const std::vector<Case> cases = {
        {{"27"}, false, 1},
        {{"45"}, true, 1},
        {{"65", "13", "43", "45"}, true, 4},  // only tables 1 and 5 end it
    };
    for (const auto& c : cases) {
        // A fixture for each case starts the read count at 0 and the page without the texts of the
        // case before.
        ScreenFixture fx;
        for (const char* key : c.keys)
            fx.keys.events.push_back({platform::KeyEvent::Kind::Key, key});
        EXPECT_EQ(PrinterReadyPrompt(fx.s, "Ready Printer With Paper...Press <->"), c.print);
        EXPECT_EQ(fx.keys.reads, c.reads);
        EXPECT_EQ(fx.Text(22, 38, 5), "<Esc>");
        EXPECT_EQ(fx.Text(25, 1, 36), "Ready Printer With Paper...Press <->");
        EXPECT_EQ(fx.Text(25, 40, 1), "_");  // the field of row 24 stands on row 25
        EXPECT_EQ(fx.Text(24, 40, 1), " ");
        // The tables that ended this wait must not stay set, or they would still be there for the
        // next entry.
        EXPECT_TRUE(fx.s.input.ExitKeyTables.empty());
    }
}

}  // namespace
}  // namespace kw::screen
