// Running windows from key scripts: menus, scrolling lists, forms, the fixed
// window, edge exits, the key-table selection and the free-memory key.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/ProgramEnd.h"
#include "screen/ScreenFixture.h"
#include "screen/Window.h"
#include "screen/WindowTestSupport.h"

namespace kw::screen {
namespace {

using testing::ScreenFixture;

// Codes of three digits with a leading 0 belong to keys without a character, such as the arrows.
// The others are decimal character codes, so "51" in a script is the digit 3. The two forms must
// not be mixed: "072" is Up, while "72" would be the letter H.
constexpr const char* kUp = "072";
constexpr const char* kDown = "080";
constexpr const char* kLeft = "075";
constexpr const char* kRight = "077";
constexpr const char* kPgUp = "073";
constexpr const char* kPgDn = "081";
constexpr const char* kEnter = "13";
constexpr const char* kEsc = "27";
constexpr const char* kTab = "9";
constexpr const char* kSpace = "32";
constexpr const char* kPlus = "43";

class WindowRunTest : public ::testing::Test, public ScreenFixture {
  protected:
    // Appends to the script, so several calls, and keys.Type between them, build one sequence in
    // the order of the calls. Loops over cases clear the queue first.
    void Keys(const std::vector<std::string>& codes) {
        for (const auto& code : codes) keys.events.push_back({platform::KeyEvent::Kind::Key, code});
    }
    // Runs the window with key tables `tables` selected (Esc and Tab with
    // the default tail: arrows, Enter, page keys, Space); a key script that
    // runs out fails the test instead of ending it.
    int Run(int mode, const std::string& tables = "103") {
        // Set before every run because a window uses the selection up and leaves the string empty.
        s.input.ExitKeyTables = tables;
        try {
            return RunWindow(s, mode);
        } catch (const platform::ProgramEnd& end) {
            ADD_FAILURE() << "the window was still waiting when the keys ran out (status "
                          << end.status << "), row " << s.window.CurRow << ", last entry \""
                          << s.input.LastEntry << "\"";
            // Not a mode any test expects, so a check on the returned mode fails as well.
            return -1;
        }
    }
    // The screen row of the bar: the item row whose first cell is in BarAttr.
    int BarRow() const {
        const WindowRecord& w = s.window;
        // The result is the item's number in the window, not its line on the screen, so it can be
        // compared with CurRow directly.
        for (int r = w.TopRow; r <= w.BottomRow; ++r) {
            int row = w.ScreenTop + 1 + (r - w.TopRow);
            if (s.video.AttributeAt(row, w.ScreenLeft) == AttributeByte(w.BarAttr)) return r;
        }
        // Reached when no visible row has the bar in its first column, as when the bar stands in
        // another column.
        return 0;
    }
};

// curRow 0 is the mark of a window left by Esc. Item rows count from 1, so it cannot be mistaken
// for a choice.
struct MenuCase {
    const char* name;
    int items;
    std::string tables;  // ExitKeyTables before the window
    bool pickOnMatch;
    std::vector<std::string> keys;
    int curRow;
    std::string lastEntry;
};

TEST_F(WindowRunTest, MenuKeysMoveTheBarAndEndTheWindow) {
    // In a table string the place of a digit names the table and 0 leaves it out: "12" selects
    // tables 1 and 2, "103" selects 1 and 3. That is why plus ends the window only with "12" and
    // Tab only with "103". In the first case six Downs meet five items, so the last two change
    // nothing before PgDn ends the window.
    const std::vector<MenuCase> cases = {
        {"down stops on the last item, PgDn ends",
         5,
         "1",
         true,
         {kDown, kDown, kDown, kDown, kDown, kDown, kPgDn},
         5,
         "PGDN"},
        {"up stops on the first item", 5, "1", true, {kUp, kEnter}, 1, "CR"},
        {"PgUp ends a menu without scrolling", 5, "1", true, {kDown, kPgUp}, 2, "PGUP"},
        {"typing a number picks its item", 3, "1", true, {"51"}, 3, "3"},
        {"a number no item begins with changes nothing", 3, "1", true, {"57", kEnter}, 1, "CR"},
        {"without pick on match a number only moves the bar",
         3,
         "1",
         false,
         {"51", kEnter},
         3,
         "CR"},
        {"Esc ends with row 0", 5, "1", true, {kDown, kDown, kEsc}, 0, "ESC"},
        {"Tab ends when its table is selected", 5, "103", true, {kDown, kTab}, 2, "TAB"},
        {"Space ends", 5, "1", true, {kDown, kDown, kSpace}, 3, "SPCBR"},
        {"plus ends when its table is selected", 5, "12", true, {kDown, kPlus}, 2, "PLUS"},
        {"plus is an ordinary key otherwise", 5, "1", true, {kPlus, kEnter}, 1, "CR"},
        {"Left and Right keep a one-column menu",
         5,
         "1",
         true,
         {kDown, kRight, kLeft, kEnter},
         2,
         "CR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> items = {"Customer List", "Labels", "Rolodex Cards",
                                          "V.I.P. Cards", "Tickets"};
        // Cuts the list to the first c.items names, so one set of texts serves the menus of three
        // and of five.
        items.resize(static_cast<std::size_t>(c.items));
        testing::FillMenu(s.window, items);
        s.window.PickOnMatch = c.pickOnMatch;
        // Keys a failed case left unread would otherwise be taken as the start of the next script.
        keys.events.clear();
        Keys(c.keys);
        EXPECT_EQ(Run(0, c.tables), 2) << "mode 0 runs as a menu";
        EXPECT_EQ(s.window.CurRow, c.curRow);
        EXPECT_EQ(s.input.LastEntry, c.lastEntry);
        // A window that ended too early would leave keys behind, even if row and entry happened to
        // be right.
        EXPECT_TRUE(keys.events.empty()) << "every key was read";
        if (c.curRow > 0) {
            EXPECT_EQ(BarRow(), c.curRow) << "the bar stays on the item chosen";
        }
        EXPECT_TRUE(s.video.Image().cursorVisible());
    }
}

TEST_F(WindowRunTest, TheCursorIsHiddenWhileTheWindowWaits) {
    testing::FillFiveItemMenu(s.window);
    Keys({kDown, kEsc});
    Run(0);
    // Asserted, not expected, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(display.presented.empty());
    // The last picture presented is the one shown while the window waited for Esc. The cursor
    // comes back afterwards, in the screen image checked on the next line.
    EXPECT_FALSE(display.presented.back().cursorVisible());
    EXPECT_TRUE(s.video.Image().cursorVisible());
}

TEST_F(WindowRunTest, SearchSkipsLeadingBlanksAndCase) {
    testing::FillMenu(s.window, {"x", "y", "z"});
    // Written over the filled items to get leading blanks and mixed case. "b" must skip the first
    // row and find "  Bananas" before "BLUEBERRIES", although only the latter has its letter in
    // the first place.
    s.window.Cell(1, 1) = "  apples";
    s.window.Cell(2, 1) = "  Bananas";
    s.window.Cell(3, 1) = "BLUEBERRIES";
    Keys({"98"});  // "b"
    // The match ends the window by itself, so the script needs no Enter.
    Run(2);
    EXPECT_EQ(s.window.CurRow, 2) << "the first matching row";
}

// top, bottom and cur are the view and bar before the keys, the want values those after them.
struct ListCase {
    const char* name;
    int top, bottom, cur;
    std::vector<std::string> keys;
    int wantTop, wantBottom, wantCur;
};

TEST_F(WindowRunTest, ScrollingListPagesAndScrollsByOneRow) {
    // The list has 50 rows and a view of 10. A page key moves view and bar by 10 and stops both at
    // the ends. PgDn from view 36 to 45 with the bar on 45 would reach 46 to 55 and 55, so it
    // becomes 41 to 50 and 50. An arrow moves the view only when the bar would leave it, and then
    // by one row.
    const std::vector<ListCase> cases = {
        {"PgDn from row 1", 1, 10, 1, {kPgDn}, 11, 20, 11},
        {"PgDn from row 45", 36, 45, 45, {kPgDn}, 41, 50, 50},
        {"PgDn on the last page", 41, 50, 44, {kPgDn}, 41, 50, 50},
        {"PgUp back to the top", 11, 20, 11, {kPgUp}, 1, 10, 1},
        {"PgUp from the last page", 41, 50, 50, {kPgUp}, 31, 40, 40},
        {"PgUp near the top", 5, 14, 8, {kPgUp}, 1, 10, 1},
        {"PgUp on the first page", 1, 10, 7, {kPgUp}, 1, 10, 1},
        {"PgDn then PgUp", 1, 10, 1, {kPgDn, kPgUp}, 1, 10, 1},
        {"Down past the bottom scrolls one row", 1, 10, 10, {kDown}, 2, 11, 11},
        {"Down on the last row stays", 41, 50, 50, {kDown}, 41, 50, 50},
        {"Up past the top scrolls one row", 11, 20, 11, {kUp}, 10, 19, 10},
        {"Up on the first row stays", 1, 10, 1, {kUp}, 1, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FillList(s.window, 50, 10);
        WindowRecord& w = s.window;
        w.TopRow = c.top;
        w.BottomRow = c.bottom;
        w.CurRow = c.cur;
        keys.events.clear();
        Keys(c.keys);
        // Enter ends the window without moving, so the values checked are those the case's own
        // keys produced.
        Keys({kEnter});
        Run(0);
        EXPECT_EQ(w.TopRow, c.wantTop);
        EXPECT_EQ(w.BottomRow, c.wantBottom);
        EXPECT_EQ(w.CurRow, c.wantCur);
        // The items shown follow the view, each padded to its column.
        std::string first = "Row " + std::to_string(c.wantTop);
        std::string last = "Row " + std::to_string(c.wantBottom);
        // Comparing all 20 cells catches leftovers: when "Row 1" replaces "Row 11", the second
        // digit has to be blanked.
        EXPECT_EQ(Text(5, 10, 20), first + std::string(20 - first.size(), ' '));
        EXPECT_EQ(Text(14, 10, 20), last + std::string(20 - last.size(), ' '));
        EXPECT_EQ(BarRow(), c.wantCur);
    }
}

// The view moves just far enough. Row 30 lies below it and becomes its last row, so the top is 30
// - 10 + 1 = 21.
TEST_F(WindowRunTest, SearchShiftsTheViewToShowTheRowFound) {
    testing::FillList(s.window, 50, 10);
    s.window.Cell(30, 1) = "Quincy";
    s.window.PickOnMatch = true;
    Keys({"113"});  // "q"
    Run(0);
    EXPECT_EQ(s.window.CurRow, 30);
    EXPECT_EQ(s.window.TopRow, 21);
    EXPECT_EQ(s.window.BottomRow, 30);
    EXPECT_EQ(Text(14, 10, 6), "Quincy");
    EXPECT_EQ(Text(5, 10, 6), "Row 21");

    // A row above the view: the view starts at it.
    s.window.TopRow = 41;
    s.window.BottomRow = 50;
    s.window.CurRow = 45;
    Keys({"114"});  // "r"
    Run(0);
    // "r" fits every "Row" item. From row 45 the next match would be row 46, so the result 1 shows
    // that the search begins at the top of the list.
    EXPECT_EQ(s.window.CurRow, 1);
    EXPECT_EQ(s.window.TopRow, 1);
    EXPECT_EQ(s.window.BottomRow, 10);
    EXPECT_EQ(Text(5, 10, 6), "Row 1 ");
}

// The field is full after one character, so no Enter is needed before the form moves on. Tab is
// then read on row 2, which is where the window ends.
TEST_F(WindowRunTest, FormStoresTheKeyTypedAndMovesToTheNextRow) {
    testing::FillForm(s.window);
    keys.Type("Y");
    Keys({kTab});
    Run(1);
    EXPECT_EQ(s.window.CellText(1, 1), "Y");
    EXPECT_EQ(s.window.CurRow, 2);
    EXPECT_EQ(s.input.LastEntry, "TAB");
    EXPECT_EQ(Text(7, 20, 1), "Y");
    // Row 1 has to be redrawn when the bar leaves it, with the new text and in the item attribute.
    EXPECT_EQ(s.video.AttributeAt(7, 20), AttributeByte(s.window.ItemAttr));
    EXPECT_EQ(BarRow(), 2);

    // A fresh form, so the Y stored by the first run cannot satisfy the check on lower case.
    testing::FillForm(s.window);
    keys.Type("y");
    keys.Type("n");
    Keys({kTab});
    Run(1);
    EXPECT_EQ(s.window.CellText(1, 1), "Y") << "lower case is taken as upper case";
    EXPECT_EQ(s.window.CellText(2, 1), "N");
    EXPECT_EQ(s.window.CurRow, 3);
}

TEST_F(WindowRunTest, FormCellBeginningWithCharacterOneRefusesEdits) {
    testing::FillForm(s.window);
    // The literal is split because a hex escape takes in every hex digit that follows: with
    // "\x01Fixed" the F would become part of it. The leading blank shows that character 1 is
    // recognised behind blanks too.
    s.window.Cell(1, 1) =
        " \x01"
        "Fixed";
    keys.Type("Y");
    Keys({kTab});
    Run(1);
    EXPECT_EQ(s.window.CellText(1, 1),
              " \x01"
              "Fixed");
    // The refused key still moves the form on, so a fixed row does not hold the user up.
    EXPECT_EQ(s.window.CurRow, 2);
    EXPECT_EQ(Text(7, 20, 10),
              " \x01"
              "Fixed   ")
        << "the cell is shown as it was";
}

TEST_F(WindowRunTest, EnterMovesAFormOnAndEscLeavesIt) {
    testing::FillForm(s.window);
    // Three Enters on three rows go 1, 2, 3 and then stay on 3. Tab is there to end the form.
    Keys({kEnter, kEnter, kEnter, kTab});
    Run(1);
    EXPECT_EQ(s.window.CurRow, 3) << "Enter does not end a form and stops on the last row";
    EXPECT_EQ(s.input.LastEntry, "TAB");

    testing::FillForm(s.window);
    Keys({kDown, kEsc});
    Run(1);
    EXPECT_EQ(s.window.CurRow, 0);
}

// One field definition, what is typed into it and the exact text the cell must hold, padding
// included.
struct StoreCase {
    const char* type;
    int width, decimals;
    const char* justification;
    std::string typed;  // ends with a carriage return where the field needs one
    std::string cell;
};

TEST_F(WindowRunTest, FormCellsAreStoredInTheFormOfTheirField) {
    const std::vector<StoreCase> cases = {
        {"A", 6, 0, "", "AB\r", "AB    "},     {"A", 6, 0, "R", "AB\r", "    AB"},
        {"A", 6, 0, "C", "AB\r", "  AB  "},    {"L", 1, 0, "", "N", "N"},
        {"D", 6, 0, "", "010195", "01/01/95"}, {"PI", 3, 0, "", "7\r", "  7"},
        {"I", 3, 0, "", "-12\r", " -12"},      {"PF", 4, 2, "", "12.5\r", "  12.50"},
        {"PR", 4, 2, "", "3\r", "   3.00"},    {"F", 4, 2, "", "-3.25\r", "   -3.25"},
        {"R", 2, 1, "", "-7\r", " -7.0"},      {"PF", 0, 2, "", ".5\r", ".50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.typed);
        testing::FillForm(s.window);
        // Old content that fits none of the results, so a cell left unchanged fails.
        s.window.Cell(1, 1) = "x";
        s.window.SetFieldDef(1, c.type, c.width, c.decimals, c.justification);
        keys.events.clear();
        keys.Type(c.typed);
        Keys({kTab});
        Run(1);
        EXPECT_EQ(s.window.CellText(1, 1), c.cell);
        EXPECT_EQ(s.window.CurRow, 2);
    }
}

// Row 1 and column 3 are current, so the axis decides which definition applies. By row it would be
// number 1, text of width 10; by column it is number 3, a number of width 5, which gives "   42".
TEST_F(WindowRunTest, FieldAxisTwoTakesTheDefinitionOfTheColumn) {
    testing::FillTable(s.window);
    WindowRecord& w = s.window;
    w.FieldAxis = 2;
    w.SetFieldDef(1, "A", 10, 0);
    w.SetFieldDef(2, "A", 6, 0);
    w.SetFieldDef(3, "PI", 5, 0);
    w.CurCol = 3;
    keys.Type("42\r");
    Keys({kTab});
    Run(1);
    EXPECT_EQ(w.CellText(1, 3), "   42");
    // The axis affects only the definition. After the entry the bar still goes down a row, not on
    // to the next column.
    EXPECT_EQ(w.CurRow, 2);
    EXPECT_EQ(Text(6, 28, 5), "   42");
}

// The entry is used twice: stored in row 3, padded to 5, and then searched for in the column. Row
// 2, "Baker", comes before row 3, which now begins with "BA" as well, so the bar goes there.
TEST_F(WindowRunTest, CellEditModeEditsWithoutMovingThenSearches) {
    testing::FillTable(s.window);
    WindowRecord& w = s.window;
    w.FieldAxis = 1;
    // With axis 1 the definitions are numbered by row, so each of the three rows needs its own.
    for (int r = 1; r <= 3; ++r) w.SetFieldDef(r, "A", 5, 0);
    w.Cell(3, 1) = "Smith";
    w.CurRow = 3;
    w.PickOnMatch = true;
    keys.Type("BA\r");
    Run(3);
    EXPECT_EQ(w.CellText(3, 1), "BA   ") << "the cell holds what was typed";
    EXPECT_EQ(w.CurRow, 2) << "the whole text typed is looked up in the column";
    EXPECT_EQ(s.input.LastEntry, "BA");
}

TEST_F(WindowRunTest, LeftAndRightMoveBetweenColumnsWithinTheView) {
    testing::FillTable(s.window);
    // One Right more than needed even to test the stop: from column 1, two reach column 3 and the
    // other two change nothing.
    Keys({kRight, kRight, kRight, kRight, kEnter});
    Run(2);
    EXPECT_EQ(s.window.CurCol, 3);
    EXPECT_EQ(s.video.AttributeAt(6, 28), AttributeByte(s.window.BarAttr));
    EXPECT_EQ(s.video.AttributeAt(6, 10), AttributeByte(s.window.ItemAttr));

    // The record is not refilled, so this run starts in column 3, where the first one ended.
    Keys({kLeft, kLeft, kLeft, kEnter});
    Run(2);
    EXPECT_EQ(s.window.CurCol, 1);
}

// With EdgeExit set, the first arrow ends the window at once: the column stays 1 and WindowIndex
// goes from 4 to 5, so the caller can open the neighbour.
TEST_F(WindowRunTest, EdgeExitEndsOnAnArrowAndMovesTheWindowIndex) {
    testing::FillTable(s.window);
    s.window.EdgeExit = true;
    s.window.WindowIndex = 4;
    Keys({kRight});
    Run(2);
    EXPECT_EQ(s.window.WindowIndex, 5);
    EXPECT_FALSE(s.window.EdgeExit);
    EXPECT_EQ(s.window.CurCol, 1);
    EXPECT_EQ(s.input.LastEntry, "RHT");

    // The window clears the flag on leaving, so it has to be set before each run that should end
    // on an arrow.
    s.window.EdgeExit = true;
    Keys({kLeft});
    Run(1);
    EXPECT_EQ(s.window.WindowIndex, 4);
}

TEST_F(WindowRunTest, FixedWindowLeavesOnlyByArrowsWithEdgeExitOrTabAndSpace) {
    testing::FillList(s.window, 50, 10);
    s.window.EdgeExit = false;
    // Each key before Tab would move, scroll, search or end in some other mode. Here they are read
    // and dropped, and Tab alone ends the window.
    Keys({kDown, kPgDn, kEnter, kPlus, kRight, "65", kTab});
    Run(4);
    EXPECT_EQ(s.window.CurRow, 1) << "nothing moves in a fixed window";
    EXPECT_EQ(s.window.TopRow, 1);
    EXPECT_EQ(s.input.LastEntry, "TAB");

    // Up lowers the index and Down raises it, as Left and Right do above: 2 to 1 here, then back
    // to 2.
    s.window.EdgeExit = true;
    s.window.WindowIndex = 2;
    Keys({kUp});
    Run(4);
    EXPECT_EQ(s.window.WindowIndex, 1);
    EXPECT_FALSE(s.window.EdgeExit);
    EXPECT_EQ(s.window.CurRow, 1);

    s.window.EdgeExit = true;
    Keys({kDown});
    Run(4);
    EXPECT_EQ(s.window.WindowIndex, 2);
}

TEST_F(WindowRunTest, ExclamationMarkShowsTheFreeMemory) {
    testing::FillFiveItemMenu(s.window);
    keys.Type("!");
    Keys({kDown, kEnter});
    Run(0);
    // Matched by pattern because the amount differs from run to run. Row 1 lies above the window's
    // frame, so the text covers none of it.
    EXPECT_TRUE(std::regex_search(s.video.RowText(1), std::regex("^ [0-9]+ Bytes ")))
        << s.video.RowText(1);
    EXPECT_EQ(s.window.CurRow, 2) << "the window goes on";
}

// Needs no screen or keys, so it stands outside the fixture. A selection of up to eight places
// takes the rest from the default "1004007001", starting at its own length: "103400" has 6, so
// "7001" is added. From nine places on it is used as given.
TEST(WindowKeySelection, ShortSelectionsAreCompletedFromTheDefault) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "1004007001"},
        {"1", "1004007001"},
        {"12", "1204007001"},
        {"103400", "1034007001"},
        {"12345678", "1234567801"},
        {"123456789", "123456789"},
        {"1234567890123", "1234567890123"},
    };
    for (const auto& [given, used] : cases) EXPECT_EQ(WindowKeySelection(given), used) << given;
}

TEST_F(WindowRunTest, TheSelectionHoldsForEveryKeyOfTheWindow) {
    testing::FillFiveItemMenu(s.window);
    // Plus comes third on purpose. If the selection were used up by the first key, plus would no
    // longer end the window and the keys would run out.
    Keys({kDown, kDown, kPlus});
    Run(0, "12");
    EXPECT_EQ(s.window.CurRow, 3);
    EXPECT_EQ(s.input.LastEntry, "PLUS");
    EXPECT_EQ(s.input.ExitKeyTables, "") << "the last field used the selection up";
}

TEST_F(WindowRunTest, ASelectionNamingAnUndefinedTableEndsTheProgram) {
    testing::FillFiveItemMenu(s.window);
    // Twelve places are taken as they are, without the default, and the only one set names table
    // 12. RunWindow is called directly because Run would catch the ProgramEnd expected here.
    s.input.ExitKeyTables = "000000000001";
    Keys({kEsc});
    EXPECT_THROW(RunWindow(s, 0), platform::ProgramEnd);
}

}  // namespace
}  // namespace kw::screen
