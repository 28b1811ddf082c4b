// Drawing windows: box sets, colour schemes, frames of every layout, column
// placement, dividers, headings, labels and double spacing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/BoxStyle.h"
#include "screen/ScreenFixture.h"
#include "screen/Window.h"
#include "screen/WindowDraw.h"
#include "screen/WindowTestSupport.h"

namespace kw::screen {
namespace {

using testing::Ch;
using testing::ScreenFixture;

// Mode passed to RunWindow when a test wants the window drawn without waiting for a key. No key is
// queued in these tests, so a mode that waited would find an empty script.
constexpr int kDrawOnly = 5;

// Coordinates are 1-based, row before column, as in the drawing calls, so a test can read back the
// same numbers it drew with.
class WindowDrawTest : public ::testing::Test, public ScreenFixture {
  protected:
    // Returned unsigned because the line-drawing codes lie above 127. As a signed char, 205 would
    // turn negative and no longer equal the code expected.
    unsigned char At(int row, int col) const { return s.video.CharAt(row, col); }
    std::uint8_t AttrAt(int row, int col) const { return s.video.AttributeAt(row, col); }
};

// The vector counts from 0 and the positions from 1, so chars[0] is position 1. The order is
// bottom-left, horizontal, top-left, vertical, top-right, bottom-right, left T, right T, top T,
// bottom T, cross.
struct BoxSetCase {
    int style;
    std::vector<int> chars;  // positions 1 to 11
};

// The last two rows show the remainder at work: 7 % 4 = 3 and 9 % 4 = 1, so they repeat the sets
// of styles 3 and 1.
TEST_F(WindowDrawTest, SelectBoxStyleLoadsTheSetOfStyleModuloFour) {
    const std::vector<BoxSetCase> cases = {
        {0, {200, 205, 201, 186, 187, 188, 204, 185, 203, 202, 206}},
        {1, {192, 196, 218, 179, 191, 217, 195, 180, 194, 193, 197}},
        {2, {211, 196, 214, 186, 183, 189, 199, 182, 210, 208, 215}},
        {3, {212, 205, 213, 179, 184, 190, 198, 181, 209, 207, 216}},
        {7, {212, 205, 213, 179, 184, 190, 198, 181, 209, 207, 216}},
        {9, {192, 196, 218, 179, 191, 217, 195, 180, 194, 193, 197}},
    };
    for (const auto& c : cases) {
        SelectBoxStyle(s, c.style);
        s.video.SetAttribute(0);
        // A box hung under another shows the two T pieces; the lines with
        // kind 7 show the T pieces of both directions; a cross.
        s.video.DrawFrame(3, 10, 6, 20, 0);
        // Kind 1 turns both top corners into T pieces, which is why (6, 30) and (6, 40) are read
        // for positions 7 and 8. Kind 0 above gives the four plain corners.
        s.video.DrawFrame(6, 30, 9, 40, 1);
        // Starts at row 12 and is 3 long, so its ends are rows 12 and 14, where the top and bottom
        // T are read.
        s.video.DrawVLine(12, 50, 3, 7);
        s.video.PutCross(20, 60);
        const auto& k = c.chars;
        EXPECT_EQ(At(6, 10), Ch(k[0])) << "bottom-left, style " << c.style;
        EXPECT_EQ(At(3, 11), Ch(k[1])) << "horizontal, style " << c.style;
        EXPECT_EQ(At(3, 10), Ch(k[2])) << "top-left, style " << c.style;
        EXPECT_EQ(At(4, 10), Ch(k[3])) << "vertical, style " << c.style;
        EXPECT_EQ(At(3, 20), Ch(k[4])) << "top-right, style " << c.style;
        EXPECT_EQ(At(6, 20), Ch(k[5])) << "bottom-right, style " << c.style;
        EXPECT_EQ(At(6, 30), Ch(k[6])) << "left T, style " << c.style;
        EXPECT_EQ(At(6, 40), Ch(k[7])) << "right T, style " << c.style;
        EXPECT_EQ(At(12, 50), Ch(k[8])) << "top T, style " << c.style;
        EXPECT_EQ(At(14, 50), Ch(k[9])) << "bottom T, style " << c.style;
        EXPECT_EQ(At(20, 60), Ch(k[10])) << "cross, style " << c.style;
    }
}

// The attribute set beforehand is code 2 (0x70). With echo on the frame still comes out in code 0
// (0x02), and only with echo off does the current attribute reach it.
TEST_F(WindowDrawTest, DrawBoxTakesCodeZeroUnlessEchoIsOff) {
    SelectBoxStyle(s, 0);
    s.video.SetAttribute(2);
    DrawBox(s, 3, 10, 7, 30, 0);
    EXPECT_EQ(AttrAt(3, 10), 0x02);
    EXPECT_EQ(AttrAt(5, 30), 0x02);
    EXPECT_TRUE(s.input.EchoOn);

    // Set again so the second box starts from code 2 whatever the first one left as the current
    // attribute.
    s.video.SetAttribute(2);
    s.input.EchoOn = false;
    DrawBox(s, 10, 10, 14, 30, 0);
    EXPECT_EQ(AttrAt(10, 10), 0x70);
    EXPECT_EQ(AttrAt(14, 30), 0x70);
    // Echo off changes the frame alone. The cell at (12, 20) lies between the borders at columns
    // 10 and 30 and keeps code 0.
    EXPECT_EQ(AttrAt(12, 20), 0x02) << "the inside stays blank in 0x02";
    EXPECT_TRUE(s.input.EchoOn) << "echo is on again after a box";
}

// The four values are attribute codes, turned into screen bytes by AttributeByte: 0 gives 0x02, 1
// gives 0x0F and 2 gives 0x70.
struct SchemeCase {
    int style;
    int frame, title, bar, item;
};

// A style settles two separate things: the colour scheme, looked up by the whole number 0 to 11,
// and the box set, taken from style % 4. Styles 1 and 5 share the single-line box but not their
// colours.
TEST_F(WindowDrawTest, EveryStyleDrawsInItsColourScheme) {
    const std::vector<SchemeCase> cases = {
        {0, 0, 1, 2, 1}, {1, 0, 1, 2, 1}, {2, 0, 1, 2, 1},  {3, 0, 1, 2, 0},
        {4, 0, 1, 1, 2}, {5, 2, 2, 1, 2}, {6, 0, 2, 2, 1},  {7, 2, 2, 1, 1},
        {8, 0, 2, 1, 1}, {9, 0, 2, 0, 0}, {10, 0, 2, 1, 1}, {11, 2, 2, 2, 2},
    };
    for (const auto& c : cases) {
        // Filled afresh for each style because RunWindow writes ItemAttr and BarAttr into the
        // record, and values of the style before must not carry over.
        testing::FillFiveItemMenu(s.window);
        s.window.Style = c.style;
        // Wipes the previous style's window, so a frame or bar that was not drawn cannot pass on
        // what is left from the last round.
        s.video.ClearRect(1, 1, 25, 80);
        RunWindow(s, kDrawOnly);
        const WindowRecord& w = s.window;
        EXPECT_EQ(w.ItemAttr, c.item) << "style " << c.style;
        EXPECT_EQ(w.BarAttr, c.bar) << "style " << c.style;
        // Frame 29..50, heading line row 4, items rows 6-10, bar on row 6.
        EXPECT_EQ(AttrAt(3, 29), AttributeByte(c.frame)) << "frame, style " << c.style;
        EXPECT_EQ(AttrAt(11, 50), AttributeByte(c.frame)) << "frame, style " << c.style;
        EXPECT_EQ(AttrAt(4, 30), AttributeByte(c.title)) << "title, style " << c.style;
        EXPECT_EQ(AttrAt(6, 30), AttributeByte(c.bar)) << "bar, style " << c.style;
        // Column 49 is the last of the 20 item columns (30 + 20 - 1). Checking both ends shows
        // that the bar covers the column and not just the text.
        EXPECT_EQ(AttrAt(6, 49), AttributeByte(c.bar)) << "bar width, style " << c.style;
        EXPECT_EQ(AttrAt(7, 30), AttributeByte(c.item)) << "item, style " << c.style;
        EXPECT_EQ(AttrAt(7, 49), AttributeByte(c.item))
            << "items are written to the column width, style " << c.style;
        // The top-left corner alone tells the four sets apart. For style 6, 6 % 4 = 2, so 214 is
        // expected.
        EXPECT_EQ(At(3, 29), Ch(c.style % 4 == 0   ? 201
                                : c.style % 4 == 1 ? 218
                                : c.style % 4 == 2 ? 214
                                                   : 213))
            << "box set, style " << c.style;
    }
}

TEST_F(WindowDrawTest, ItemAreaIsPaintedWhenItemAttributeIsAboveOne) {
    // A window whose items are narrower than their column leaves the rest of
    // the inside in the item attribute only when it is painted (style 5).
    testing::FillFiveItemMenu(s.window);
    s.window.Style = 5;
    RunWindow(s, kDrawOnly);
    // Row 8 holds the third item. All 20 cells must be 0x70, the byte of item code 2 in style 5,
    // including those after the end of the text.
    EXPECT_TRUE(AttrsAre(8, 30, 20, 0x70));
    EXPECT_EQ(AttrAt(11, 40), 0x70) << "bottom border in the frame attribute (reverse)";

    testing::FillFiveItemMenu(s.window);
    s.window.Style = 0;
    RunWindow(s, kDrawOnly);
    EXPECT_TRUE(AttrsAre(8, 30, 20, 0x0F)) << "items in bright, padded to the column";
}

// The two boxes share row 5: the bottom line of the heading box is the top line of the item box.
// Its ends are therefore T pieces (195 and 180) instead of corners.
TEST_F(WindowDrawTest, MenuLayoutOneHangsTheItemBoxUnderTheHeadingBox) {
    testing::FillFiveItemMenu(s.window);
    RunWindow(s, kDrawOnly);
    // Title of 20 at column 30: right border at 50, left border at 29.
    // Heading box rows 3-5, item box rows 5-11 (5 items).
    EXPECT_EQ(At(3, 29), Ch(218));
    EXPECT_EQ(At(3, 50), Ch(191));
    EXPECT_EQ(At(4, 29), Ch(179));
    EXPECT_EQ(At(4, 50), Ch(179));
    EXPECT_EQ(At(5, 29), Ch(195)) << "joined top corners";
    EXPECT_EQ(At(5, 50), Ch(180));
    EXPECT_EQ(At(5, 40), Ch(196));
    EXPECT_EQ(At(11, 29), Ch(192));
    EXPECT_EQ(At(11, 50), Ch(217));
    EXPECT_EQ(Text(4, 30, 20), "Reports Menu        ");
    EXPECT_EQ(Text(6, 30, 20), "1 Customer List     ");
    EXPECT_EQ(Text(10, 30, 20), "5 Tickets           ");
    // After drawing, the record holds the screen position of the current cell. Cell (1, 1) is on
    // the line below the shared border, row 6, in the first item column, 30.
    EXPECT_EQ(s.window.CellScreenRow, 6);
    EXPECT_EQ(s.window.CellScreenCol, 30);
    EXPECT_TRUE(s.video.Image().cursorVisible()) << "normal cursor after the window";
}

// Without a heading box the frame begins at row 5 and the title replaces part of its top line. The
// items keep rows 6 to 10, so the bottom border is still on row 11.
TEST_F(WindowDrawTest, LayoutZeroWritesTheTitleOnTheTopBorder) {
    testing::FillFiveItemMenu(s.window);
    s.window.Layout = 0;
    s.window.Style = 0;
    RunWindow(s, kDrawOnly);
    EXPECT_EQ(At(5, 29), Ch(201));
    EXPECT_EQ(Text(5, 30, 20), "Reports Menu        ");
    EXPECT_EQ(AttrAt(5, 30), 0x0F);
    EXPECT_EQ(At(11, 29), Ch(200));
    EXPECT_EQ(At(4, 29), ' ') << "no heading box";

    // The first title stood on the same border cells, so it has to be gone before the blank title
    // is tried.
    s.video.ClearRect(1, 1, 25, 80);
    testing::FillFiveItemMenu(s.window);
    s.window.Layout = 0;
    s.window.Style = 0;
    // Twenty blanks rather than an empty string keep the column 20 wide, so the right corner is
    // still expected at column 50 (30 + 20).
    s.window.Cell(0, 1) = std::string(20, ' ');
    RunWindow(s, kDrawOnly);
    EXPECT_EQ(At(5, 30), Ch(205)) << "a blank title leaves the border whole";
    EXPECT_EQ(At(5, 50), Ch(187));
}

// The screen is filled with x first, so any cell the window leaves alone can be recognised. The x
// must survive in the places of the frame and the heading.
TEST_F(WindowDrawTest, LayoutMinusOneOnlyBlanksTheItemArea) {
    s.video.SetAttribute(2);
    for (int row = 1; row <= 25; ++row) s.video.WriteText(row, 1, std::string(80, 'x'));
    testing::FillFiveItemMenu(s.window);
    s.window.Layout = -1;
    s.window.Style = 0;
    RunWindow(s, kDrawOnly);
    EXPECT_EQ(At(5, 29), 'x') << "no frame";
    EXPECT_EQ(At(11, 50), 'x');
    EXPECT_EQ(At(4, 30), 'x') << "no heading";
    EXPECT_EQ(Text(6, 30, 20), "1 Customer List     ");
    EXPECT_EQ(At(8, 29), 'x') << "the blanking keeps inside the frame's place";
}

// With no item frame to join, the heading box closes with ordinary bottom corners, 200 and 188,
// where a joined layout in this style has the T pieces 204 and 185.
TEST_F(WindowDrawTest, LayoutMinusTwoDrawsOnlyTheHeadingBox) {
    s.video.SetAttribute(2);
    for (int row = 1; row <= 25; ++row) s.video.WriteText(row, 1, std::string(80, 'x'));
    testing::FillFiveItemMenu(s.window);
    s.window.Layout = -2;
    s.window.Style = 0;
    RunWindow(s, kDrawOnly);
    EXPECT_EQ(At(3, 29), Ch(201));
    EXPECT_EQ(At(5, 29), Ch(200)) << "a closed 3-line box, not joined";
    EXPECT_EQ(At(5, 50), Ch(188));
    EXPECT_EQ(Text(4, 30, 20), "Reports Menu        ");
    EXPECT_EQ(At(11, 29), 'x') << "no frame around the items";
    EXPECT_EQ(At(8, 29), 'x');
    EXPECT_EQ(Text(7, 30, 20), "2 Labels            ");
}

// Each divider takes one column between two cells: 10 + 10 = 20 and 21 + 6 = 27. The inner width
// is 10 + 1 + 6 + 1 + 5 = 23, which puts the right border at 10 + 23 = 33.
TEST_F(WindowDrawTest, LayoutTwoPlacesColumnsWithDividersAndHeadings) {
    testing::FillTable(s.window);
    RunWindow(s, kDrawOnly);
    // Columns at 10 (width 10), 21 (6), 28 (5); dividers at 20 and 27;
    // inner width 23: borders at 9 and 33; rows 6-8, bottom border 9.
    EXPECT_EQ(At(3, 9), Ch(201));
    EXPECT_EQ(At(3, 33), Ch(187));
    EXPECT_EQ(At(5, 9), Ch(204));
    EXPECT_EQ(At(5, 33), Ch(185));
    EXPECT_EQ(At(9, 9), Ch(200));
    EXPECT_EQ(At(9, 33), Ch(188));
    // A divider meets three horizontal lines and needs a different piece at each: a top T on row
    // 3, a cross on row 5 and a bottom T on row 9.
    for (int x : {20, 27}) {
        EXPECT_EQ(At(3, x), Ch(203)) << "top T at " << x;
        EXPECT_EQ(At(4, x), Ch(186)) << "heading line at " << x;
        EXPECT_EQ(At(5, x), Ch(206)) << "cross at " << x;
        EXPECT_EQ(At(9, x), Ch(202)) << "bottom T at " << x;
        for (int row = 6; row <= 8; ++row) {
            EXPECT_EQ(At(row, x), Ch(186)) << "divider row " << row << " col " << x;
            EXPECT_EQ(AttrAt(row, x), 0x02) << "divider in the frame attribute";
        }
    }
    // Read as one run of 23 cells, so a heading shifted by a column or a divider in the wrong
    // place fails at once.
    EXPECT_EQ(Text(4, 10, 23),
              std::string("Name      ") + char(186) + "City  " + char(186) + "Zip  ");
    EXPECT_EQ(AttrAt(4, 21), 0x0F) << "headings in the title attribute";
    EXPECT_EQ(Text(7, 10, 23),
              std::string("Baker     ") + char(186) + "Reno  " + char(186) + "89501");
    EXPECT_TRUE(AttrsAre(6, 10, 10, 0x70)) << "the bar on cell (1, 1) only";
    EXPECT_TRUE(AttrsAre(6, 21, 6, 0x0F));
    EXPECT_EQ(At(6, 8), ' ') << "no labels in layout 2";
}

// The vertical line follows the box set: sets 1 and 3 have 179, sets 0 and 2 have 186. Style 1
// also changes the T pieces and the cross to its own set.
TEST_F(WindowDrawTest, OddStylesDivideColumnsWithTheSingleLine) {
    testing::FillTable(s.window);
    s.window.Style = 1;
    RunWindow(s, kDrawOnly);
    EXPECT_EQ(At(7, 20), Ch(179));
    EXPECT_EQ(At(3, 20), Ch(194));
    EXPECT_EQ(At(5, 20), Ch(197));
    EXPECT_EQ(At(9, 20), Ch(193));
}

TEST_F(WindowDrawTest, FrameWidthHoldsTheWidestRunOfVisibleColumns) {
    // Four columns of widths 3, 8, 2, 6 with two visible: the widest run of
    // two adjacent columns is 8 + 1 + 2 = 11, or 2 + 1 + 6 = 9, or 3 + 1 + 8
    // = 12. The frame is as wide whatever columns show.
    WindowRecord& w = s.window;
    w = WindowRecord{};
    // The cells are sized before any is written. Row 0 holds the headings, whose lengths give the
    // column widths used below.
    w.SizeCells(2, 4);
    w.Cell(0, 1) = "AAA";
    w.Cell(0, 2) = "BBBBBBBB";
    w.Cell(0, 3) = "CC";
    w.Cell(0, 4) = "DDDDDD";
    w.FirstRow = w.TopRow = w.CurRow = 1;
    w.LastRow = w.BottomRow = 2;
    w.FirstCol = w.CurCol = 1;
    w.LastCol = 4;
    // Columns 3 and 4 are in view. They need only 2 + 1 + 6 = 9 places, less than the widest pair,
    // so the frame is wider than what it shows.
    w.LeftCol = 3;
    w.RightCol = 4;
    w.CurCol = 3;
    w.Layout = 2;
    w.ScreenTop = 5;
    w.ScreenLeft = 10;
    RunWindow(s, kDrawOnly);
    // The widest pair takes 12 places from column 10, so the border falls on 10 + 12 = 22. Sizing
    // by the visible pair would give 19.
    EXPECT_EQ(s.window.geometry.rightBorder, 22);
    EXPECT_EQ(At(3, 22), Ch(187));
    EXPECT_EQ(Text(4, 10, 9), std::string("CC") + char(186) + "DDDDDD");
    // The divider follows the visible widths: column 3 is 2 wide, so it stands at 10 + 2 = 12.
    EXPECT_EQ(At(6, 12), Ch(186));
}

// The label column is as wide as its longest label plus one blank, here 3 + 1 = 4. It is placed to
// the left of the first data column, which stays at column 10.
TEST_F(WindowDrawTest, LayoutFourAddsRightJustifiedRowLabels) {
    testing::FillTable(s.window);
    s.window.Layout = 4;
    s.window.Cell(0, 0) = "No.";
    s.window.Cell(3, 0) = "10";
    RunWindow(s, kDrawOnly);
    // Label column of 4 at column 6; left border at 5.
    EXPECT_EQ(At(3, 5), Ch(201));
    EXPECT_EQ(At(9, 5), Ch(200));
    EXPECT_EQ(Text(4, 6, 4), "No. ");
    EXPECT_EQ(Text(6, 6, 4), "  1 ");
    EXPECT_EQ(Text(8, 6, 4), " 10 ");
    EXPECT_EQ(AttrAt(6, 6), 0x0F) << "labels in the item attribute";
    EXPECT_EQ(At(5, 20), Ch(206));
    EXPECT_EQ(At(9, 27), Ch(202));
    EXPECT_EQ(Text(4, 10, 10), "Name      ");
}

TEST_F(WindowDrawTest, LayoutThreeHasTitleAndLabelHeading) {
    testing::FillTable(s.window);
    WindowRecord& w = s.window;
    w.Layout = 3;
    // Leaves a single data column, so the right border moves in to 10 + 10 = 20 and there is
    // nothing to divide.
    w.LastCol = w.RightCol = 1;
    w.Cell(0, 0) = "#";
    RunWindow(s, kDrawOnly);
    // Label column of 2 at 8; left border 7; right border 10 + 10.
    EXPECT_EQ(At(3, 7), Ch(201));
    EXPECT_EQ(At(3, 20), Ch(187));
    EXPECT_EQ(Text(4, 8, 12), "# Name      ");
    EXPECT_EQ(Text(7, 8, 12), "2 Baker     ");
    EXPECT_EQ(At(5, 15), Ch(205)) << "no dividers";
}

// The last of the three rows stands 2 * 2 lines below the first, and the bottom border one line
// below that. With single spacing the same border is on row 9.
TEST_F(WindowDrawTest, DoubleSpacingPutsDividersOnTheLinesBetween) {
    testing::FillTable(s.window);
    s.window.RowSpacing = 2;
    RunWindow(s, kDrawOnly);
    // Rows at 6, 8, 10; bottom border at 5 + 4 + 2 = 11.
    EXPECT_EQ(Text(6, 10, 5), "Adams");
    EXPECT_EQ(Text(8, 10, 5), "Baker");
    EXPECT_EQ(Text(10, 10, 5), "Smith");
    EXPECT_EQ(At(11, 9), Ch(200));
    EXPECT_EQ(At(11, 20), Ch(202));
    EXPECT_EQ(At(7, 20), Ch(186));
    EXPECT_EQ(At(9, 27), Ch(186));
    EXPECT_EQ(At(7, 15), ' ') << "the line between rows stays empty";
}

TEST_F(WindowDrawTest, CellsAreWrittenInTheirColumnWidth) {
    testing::FillTable(s.window);
    // The width of 6 comes from the heading, not from the cell, so the value is cut to columns 21
    // to 26 and cannot run over the divider at 27.
    s.window.Cell(2, 2) = "Sacramento";  // longer than its column of 6
    RunWindow(s, kDrawOnly);
    EXPECT_EQ(Text(7, 21, 6), "Sacram");
    EXPECT_EQ(At(7, 27), Ch(186)) << "the divider is kept";
}

// Mode 7 is returned as given and no key is asked for. A window that waits uses up ExitKeyTables;
// here the selection must still be there for the next field.
TEST_F(WindowDrawTest, DrawOnlyModesReadNoKey) {
    testing::FillFiveItemMenu(s.window);
    s.input.ExitKeyTables = "1";
    EXPECT_EQ(RunWindow(s, 7), 7);
    EXPECT_EQ(keys.reads, 0);
    EXPECT_EQ(s.window.CurRow, 1);
    EXPECT_EQ(s.input.ExitKeyTables, "1") << "a drawn window leaves the selection alone";
}

}  // namespace
}  // namespace kw::screen
