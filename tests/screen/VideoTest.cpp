/*
 * Checks the page that Video keeps in memory: text, attributes, blanking, box drawing, block
 * copies and teletype printing, and how Keyboard shows that page before it reads a key. Rows and
 * columns count from 1, while block offsets count bytes from 0, with two bytes a cell and 160 a
 * row. Many tests first fill the page with a known pattern, so that they can prove which cells a
 * call changed and which it left alone. Writing changes only the page; the recording display gets
 * it through Flush, Snapshot or ReadKey, but a bell in a text reaches it at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ProgramEnd.h"
#include "screen/Keyboard.h"
#include "screen/ScreenFixture.h"
#include "screen/Video.h"

namespace kw::screen {
namespace {

using testing::RecordingDisplay;
using testing::ScriptedKeys;

// The byte of attribute code 0, which blanked cells get whatever attribute is current.
constexpr std::uint8_t kBlank = 0x02;

// Positions count from 1: bottom left corner, horizontal line, top left corner, vertical line, top
// right and bottom right corners, left, right, top and bottom T, and the cross. The drawing calls
// look characters up by these positions, so this has to run before them.
void LoadDoubleLineSet(Video& v) {
    const int chars[] = {200, 205, 201, 186, 187, 188, 204, 185, 203, 202, 206};
    for (int position = 1; position <= 11; ++position) v.SetBoxChar(chars[position - 1], position);
}

// Every cell of the page holds 'x' in attribute 0x70.
void FillPage(Video& v) {
    // Code 2 stays current after the call, so a test that needs another attribute must set it
    // afterwards.
    v.SetAttribute(2);
    for (int row = 1; row <= 25; ++row) v.WriteText(row, 1, std::string(80, 'x'));
}

// Both corners belong to the area.
struct Rect {
    int row1, col1, row2, col2;
    bool Holds(int row, int col) const {
        return row >= row1 && row <= row2 && col >= col1 && col <= col2;
    }
};

class VideoTest : public ::testing::Test {
  protected:
    // Declared before video, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    RecordingDisplay display;
    Video video{display};
};

TEST_F(VideoTest, AttributeCodesGiveTheirBytes) {
    // Codes 0 to 9 have bytes of their own; the codes tried outside that range, -1 included, give
    // 0x00.
    const std::vector<std::pair<int, std::uint8_t>> cases = {
        {0, 0x02}, {1, 0x0F}, {2, 0x70}, {3, 0x01},  {4, 0x09},  {5, 0x82}, {6, 0xF0},
        {7, 0x81}, {8, 0x8A}, {9, 0x89}, {10, 0x00}, {12, 0x00}, {-1, 0x00}};
    for (auto [code, byte] : cases) {
        video.SetAttribute(code);
        video.WriteText(1, 1, "T");
        EXPECT_EQ(video.AttributeAt(1, 1), byte) << "code " << code;
        EXPECT_EQ(video.CurrentAttribute(), byte) << "code " << code;
    }
}

TEST_F(VideoTest, EmptyTextOnlyPlacesTheCursor) {
    FillPage(video);
    const auto before = video.Image().cells;
    // An attribute other than that of the filled page, so that even a change of attribute alone
    // would show in the comparison.
    video.SetAttribute(1);
    video.WriteText(7, 33, "");
    EXPECT_EQ(video.Image().cells, before);
    EXPECT_EQ(video.Image().cursorRow, 7);
    EXPECT_EQ(video.Image().cursorCol, 33);
}

TEST_F(VideoTest, BellTakesNoCellAndRingsOnce) {
    FillPage(video);
    video.SetAttribute(1);
    // The text has four characters and covers four cells, but the bell prints nothing: C moves up
    // to column 12 and column 13 becomes a blank in the text's attribute. The cursor still moves
    // by four, from 10 to 14.
    video.WriteText(5, 10, "AB\aC");
    EXPECT_EQ(display.bells, 1);
    EXPECT_EQ(video.RowText(5).substr(9, 4), "ABC ");
    for (int col = 10; col <= 13; ++col) EXPECT_EQ(video.AttributeAt(5, col), 0x0F) << col;
    EXPECT_EQ(video.CharAt(5, 14), 'x');  // nothing beyond the text's own cells
    EXPECT_EQ(video.AttributeAt(5, 14), 0x70);
    EXPECT_EQ(video.Image().cursorRow, 5);
    EXPECT_EQ(video.Image().cursorCol, 14);
}

TEST_F(VideoTest, TextInAttributeLeavesTheCurrentAttribute) {
    video.SetAttribute(1);
    video.WriteTextInAttribute(3, 1, "rev", 2);
    EXPECT_EQ(video.AttributeAt(3, 1), 0x70);
    EXPECT_EQ(video.CurrentAttribute(), 0x0F);
    // An empty text writes no cell, yet the current attribute has to survive this path too.
    video.WriteTextInAttribute(3, 5, "", 4);
    EXPECT_EQ(video.CurrentAttribute(), 0x0F);
    video.WriteText(4, 1, "b");
    EXPECT_EQ(video.AttributeAt(4, 1), 0x0F);
}

TEST_F(VideoTest, TextPastColumn80IsClipped) {
    FillPage(video);
    video.SetAttribute(1);
    // Six of the ten characters fit in columns 75 to 80. The rest is dropped without wrapping or
    // scrolling, and the cursor stays on column 80.
    video.WriteText(25, 75, "0123456789");
    EXPECT_EQ(video.RowText(25).substr(74), "012345");
    EXPECT_EQ(video.RowText(25).substr(0, 74), std::string(74, 'x'));
    EXPECT_EQ(video.RowText(24), std::string(80, 'x'));
    EXPECT_EQ(video.Image().cursorCol, 80);
}

TEST_F(VideoTest, BlankingRoutinesBlankExactlyTheirArea) {
    struct Case {
        const char* name;
        std::function<void(Video&)> call;
        Rect area;
    };
    // The second argument of ClearRows is a number of rows, so (24,5) would reach row 28 and is
    // cut at 25. ClearSpan likewise takes a number of columns: 20 from column 70 is cut at 80.
    // ClearToEnd(5,40) blanks a rectangle and leaves columns 1 to 39 of the rows below as they
    // are.
    const std::vector<Case> cases = {
        {"ClearRows(24,5)", [](Video& v) { v.ClearRows(24, 5); }, {24, 1, 25, 80}},
        {"ClearRows(2,20)", [](Video& v) { v.ClearRows(2, 20); }, {2, 1, 21, 80}},
        {"ClearSpan(3,70,20)", [](Video& v) { v.ClearSpan(3, 70, 20); }, {3, 70, 3, 80}},
        {"ClearSpan(25,71,10)", [](Video& v) { v.ClearSpan(25, 71, 10); }, {25, 71, 25, 80}},
        {"ClearToEnd(22,1)", [](Video& v) { v.ClearToEnd(22, 1); }, {22, 1, 25, 80}},
        {"ClearToEnd(5,40)", [](Video& v) { v.ClearToEnd(5, 40); }, {5, 40, 25, 80}},
        {"ClearRow(1)", [](Video& v) { v.ClearRow(1); }, {1, 1, 1, 80}},
        {"ClearRect(2,3,4,5)", [](Video& v) { v.ClearRect(2, 3, 4, 5); }, {2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        // Refilled for each case, or cells blanked by the case before would count as changed by
        // this one.
        FillPage(video);
        video.SetAttribute(1);  // blanking ignores the current attribute
        c.call(video);
        for (int row = 1; row <= 25; ++row) {
            for (int col = 1; col <= 80; ++col) {
                const bool inside = c.area.Holds(row, col);
                ASSERT_EQ(video.CharAt(row, col), inside ? ' ' : 'x')
                    << c.name << " at " << row << "," << col;
                ASSERT_EQ(video.AttributeAt(row, col), inside ? kBlank : 0x70)
                    << c.name << " at " << row << "," << col;
            }
        }
    }
}

TEST_F(VideoTest, FrameWithTheDoubleLineSet) {
    // With joined set, the top corners become the left and right T, 204 and 185, so that the frame
    // can hang on a box above it. The bottom corners and the sides stay the same.
    for (int joined : {0, 1}) {
        FillPage(video);
        LoadDoubleLineSet(video);
        video.SetAttribute(1);
        video.DrawFrame(3, 10, 7, 30, joined);
        for (int row = 3; row <= 7; ++row) {
            for (int col = 10; col <= 30; ++col) {
                // Cells inside the frame are blanked, not left alone, and get 0x02 instead of the
                // current attribute.
                int want = ' ';
                if (row == 3 && col == 10)
                    want = joined ? 204 : 201;
                else if (row == 3 && col == 30)
                    want = joined ? 185 : 187;
                else if (row == 7 && col == 10)
                    want = 200;
                else if (row == 7 && col == 30)
                    want = 188;
                else if (row == 3 || row == 7)
                    want = 205;
                else if (col == 10 || col == 30)
                    want = 186;
                ASSERT_EQ(video.CharAt(row, col), want) << joined << " " << row << "," << col;
                ASSERT_EQ(video.AttributeAt(row, col), want == ' ' ? kBlank : 0x0F)
                    << joined << " " << row << "," << col;
            }
        }
        // One cell beyond the left, right, top and bottom edges shows that the frame keeps to its
        // rectangle.
        EXPECT_EQ(video.CharAt(3, 9), 'x');
        EXPECT_EQ(video.CharAt(3, 31), 'x');
        EXPECT_EQ(video.CharAt(2, 10), 'x');
        EXPECT_EQ(video.CharAt(8, 30), 'x');
    }
}

TEST_F(VideoTest, DoubleLineExamples) {
    FillPage(video);
    LoadDoubleLineSet(video);
    video.SetAttribute(0);
    // Length 21 from column 10 reaches column 30, and the T pieces count in it: 1 + 19 + 1.
    video.DrawHLine(8, 10, 21, 7);
    std::string want = std::string(1, char(204)) + std::string(19, char(205)) + char(185);
    EXPECT_EQ(video.RowText(8).substr(9, 21), want);
    EXPECT_EQ(video.CharAt(8, 9), 'x');
    EXPECT_EQ(video.CharAt(8, 31), 'x');

    // Kind 5 sets only the two T pieces, in rows 3 and 7, and leaves the rows between untouched.
    video.DrawVLine(3, 20, 5, 5);
    EXPECT_EQ(video.CharAt(3, 20), 203);
    for (int row = 4; row <= 6; ++row) EXPECT_EQ(video.CharAt(row, 20), 'x') << row;
    EXPECT_EQ(video.CharAt(7, 20), 202);
    // Length 5 from row 3 ends at row 7, so the horizontal line in row 8 must still be whole.
    EXPECT_EQ(video.CharAt(8, 20), 205);  // the line drawn before
}

// Lines of every kind, with box position i holding the letter 'a' + i - 1 so
// that each cell shows which position it took; '.' is a cell left alone.
TEST_F(VideoTest, LineKinds) {
    // The kind works as a sum: 4 for the T at the start, 2 for the line, 1 for the T at the end. A
    // T takes the place of a line cell, so kind 3 with length 4 gives "bbbh". Kind 1 alone puts
    // its T on the first cell, whatever the length. Kinds 0 and 9 draw like 7.
    struct Case {
        int kind, length;
        const char* across;  // H: line b, left T g, right T h
        const char* down;    // V: line d, top T i, bottom T j
    };
    const std::vector<Case> cases = {
        {1, 4, "h.....", "j....."}, {2, 4, "bbbb..", "dddd.."}, {3, 4, "bbbh..", "dddj.."},
        {4, 4, "g.....", "i....."}, {5, 4, "g..h..", "i..j.."}, {6, 4, "gbbb..", "iddd.."},
        {7, 4, "gbbh..", "iddj.."}, {0, 4, "gbbh..", "iddj.."}, {9, 3, "gbh...", "idj..."},
        {2, 1, "b.....", "d....."}, {3, 2, "bh....", "dj...."}, {6, 2, "gb....", "id...."},
    };
    for (const auto& c : cases) {
        video.SetAttribute(0);
        video.ClearRect(1, 1, 25, 80);
        // The dots give untouched cells a mark of their own, for a blank could also come from an
        // erasing call.
        for (int row = 1; row <= 8; ++row) video.WriteText(row, 1, std::string(10, '.'));
        for (int position = 1; position <= 11; ++position)
            video.SetBoxChar('a' + position - 1, position);
        video.SetAttribute(1);
        // The lines start at row 1, column 2 and at row 2, column 1, so neither runs over the
        // other.
        video.DrawHLine(1, 2, c.length, c.kind);
        video.DrawVLine(2, 1, c.length, c.kind);
        EXPECT_EQ(video.RowText(1).substr(1, 6), c.across)
            << "kind " << c.kind << " length " << c.length;
        std::string down;
        for (int row = 2; row <= 7; ++row) down += static_cast<char>(video.CharAt(row, 1));
        EXPECT_EQ(down, c.down) << "kind " << c.kind << " length " << c.length;
        EXPECT_EQ(video.AttributeAt(1, 2), 0x0F);
    }
}

TEST_F(VideoTest, CornersAndCross) {
    // Letters stand for the positions again: 'c' is position 3, the top left corner of the
    // double-line set. A kind outside 1 to 3 takes position 6, the bottom right corner.
    for (int position = 1; position <= 11; ++position)
        video.SetBoxChar('a' + position - 1, position);
    const std::vector<std::pair<int, char>> cases = {{1, 'a'}, {2, 'c'}, {3, 'e'},
                                                     {4, 'f'}, {0, 'f'}, {9, 'f'}};
    for (auto [kind, want] : cases) {
        video.PutCorner(10, 10, kind);
        EXPECT_EQ(video.CharAt(10, 10), want) << "kind " << kind;
    }
    video.PutCross(11, 11);
    EXPECT_EQ(video.CharAt(11, 11), 'k');
}

TEST_F(VideoTest, DrawingNeverLeavesThePage) {
    FillPage(video);
    const auto rowText = video.RowText(25);
    // Length 20 from column 75 would end at column 94; the next two calls run past row 25, and the
    // frame past column 80 as well.
    video.DrawHLine(25, 75, 20, 7);
    video.DrawVLine(20, 80, 10, 2);
    video.DrawFrame(23, 70, 30, 90, 0);
    // This rectangle starts before the first cell and ends past the last one. Cut to the page it
    // covers all of it, which is why row 25 must be blank afterwards.
    video.ClearRect(0, 0, 40, 100);
    EXPECT_EQ(video.RowText(25), std::string(80, ' '));
    EXPECT_NE(rowText, video.RowText(25));
}

// A page whose every cell differs from its neighbours in character and attribute.
void PatternPage(Video& v) {
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            // Keeps to the codes 0 to 9, which have bytes of their own.
            v.SetAttribute((row + col) % 10);
            // The codes run from 33 to 122, so no cell is a blank and no control character such as
            // the bell gets in.
            v.WriteText(row, col, std::string(1, static_cast<char>(33 + (row * 7 + col) % 90)));
        }
    }
}

TEST_F(VideoTest, ScreenBlockRoundTripOfRows2To21) {
    PatternPage(video);
    const auto original = video.Image().cells;
    // Sized before the call, because reading fills the buffer it is given and does not lengthen
    // it: 20 rows of 160 bytes make 3200.
    std::string buffer(3200, '\0');
    // Byte offset 160 is the start of row 2; 160 bytes a run and 20 runs reach the end of row 21.
    video.ReadScreenBlock(160, 160, 20, buffer);
    ASSERT_EQ(buffer.size(), 3200u);
    EXPECT_EQ(
        0, buffer.compare(0, 3200, std::string(original.begin() + 160, original.begin() + 3360)));

    // Without blanking first, the comparison would pass even if the write did nothing.
    video.ClearRect(1, 1, 25, 80);
    video.WriteScreenBlock(160, 160, 20, buffer);
    for (int row = 2; row <= 21; ++row) {
        for (int col = 1; col <= 80; ++col) {
            const int at = (row - 1) * 160 + (col - 1) * 2;
            ASSERT_EQ(video.CharAt(row, col), original[at]) << row << "," << col;
            ASSERT_EQ(video.AttributeAt(row, col), original[at + 1]) << row << "," << col;
        }
    }
    // The rows just above and below the block must still be blank.
    EXPECT_EQ(video.RowText(1), std::string(80, ' '));
    EXPECT_EQ(video.RowText(22), std::string(80, ' '));
}

TEST_F(VideoTest, ScreenBlockRunsAreContiguousInTheBuffer) {
    PatternPage(video);
    // Rows 5 to 7, columns 10 to 19: 20 bytes a run.
    const int offset = 4 * 160 + 9 * 2;
    std::string buffer(4000, '#');  // the size the message routines give it
    // The runs lie 160 bytes apart on the page but are packed in the buffer: run 1 starts at byte
    // 20, run 2 at byte 40, and the bytes from 60 on are not touched.
    video.ReadScreenBlock(offset, 20, 3, buffer);
    ASSERT_EQ(buffer.size(), 4000u);
    for (int run = 0; run < 3; ++run) {
        for (int cell = 0; cell < 10; ++cell) {
            const auto at = static_cast<std::size_t>(run * 20 + cell * 2);
            // The cast is needed where char is signed: an attribute byte such as 0x82 would
            // otherwise compare as a negative number.
            ASSERT_EQ(static_cast<std::uint8_t>(buffer[at]), video.CharAt(5 + run, 10 + cell));
            ASSERT_EQ(static_cast<std::uint8_t>(buffer[at + 1]),
                      video.AttributeAt(5 + run, 10 + cell));
        }
    }
    EXPECT_EQ(buffer.substr(60), std::string(3940, '#'));

    // Written elsewhere on the page, the block lands at the same shape.
    video.WriteScreenBlock(14 * 160, 20, 3, buffer);
    // Offset 14 * 160 is row 15, column 1, so rows 5 to 7 reappear in rows 15 to 17 and columns 10
    // to 19 in columns 1 to 10.
    for (int run = 0; run < 3; ++run) {
        for (int cell = 0; cell < 10; ++cell) {
            ASSERT_EQ(video.CharAt(15 + run, 1 + cell), video.CharAt(5 + run, 10 + cell));
        }
    }
    EXPECT_NE(video.CharAt(15, 11), '#');
}

TEST_F(VideoTest, ScreenBlocksStayInsideThePageAndTheBuffer) {
    PatternPage(video);
    // Three rows from row 24: the third run would lie past the page.
    std::string buffer(480, '#');
    video.ReadScreenBlock(23 * 160, 160, 3, buffer);
    // Only rows 24 and 25 exist, so 320 bytes are filled and the third run leaves its part of the
    // buffer alone.
    EXPECT_EQ(buffer.substr(320), std::string(160, '#'));
    const auto before = video.Image().cells;
    std::string marks(480, 'M');
    video.WriteScreenBlock(23 * 160, 160, 3, marks);
    for (int col = 1; col <= 80; ++col) {
        // Every byte of the block is 'M', so it shows up both as a character and as an attribute.
        EXPECT_EQ(video.CharAt(24, col), 'M');
        EXPECT_EQ(video.AttributeAt(25, col), 'M');
    }
    // The first 23 rows, 3680 bytes, must be as before: a run past the end must not wrap round to
    // the top.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 23 * 160, video.Image().cells.begin()));

    // A buffer shorter than the block keeps its length; only its bytes are filled.
    std::string small(10, '#');
    video.ReadScreenBlock(0, 160, 20, small);
    EXPECT_EQ(small.size(), 10u);
    EXPECT_EQ(static_cast<std::uint8_t>(small[0]), video.CharAt(1, 1));
    // Four bytes are two cells, so writing stops after column 2 although the block asks for 20
    // rows.
    video.WriteScreenBlock(0, 160, 20, std::string(4, 'Z'));
    EXPECT_EQ(video.CharAt(1, 1), 'Z');
    EXPECT_EQ(video.CharAt(1, 2), 'Z');
    EXPECT_NE(video.CharAt(1, 3), 'Z');
}

TEST_F(VideoTest, CursorShapeFlushAndSnapshotReachTheDisplay) {
    // The shape 14, 14 hides the cursor, while 12, 13 below shows it. The shape travels with the
    // page image to the display.
    video.SetCursorShape(14, 14);
    video.WriteText(2, 2, "hi");
    video.Flush();
    ASSERT_EQ(display.presented.size(), 1u);
    EXPECT_FALSE(display.presented[0].cursorVisible());
    EXPECT_EQ(display.presented[0].cursorCol, 4);
    video.SetCursorShape(12, 13);
    video.Snapshot();
    ASSERT_EQ(display.snapshots.size(), 1u);
    // Snapshot passes the page as it stands now, with no Flush needed after the change of shape.
    EXPECT_TRUE(display.snapshots[0].cursorVisible());
    EXPECT_EQ(display.snapshots[0].cells, video.Image().cells);
}

TEST_F(VideoTest, PrintAtCursorPrintsLikeATeletype) {
    video.SetAttribute(1);
    video.PlaceCursor(10, 5);
    // With true the cursor goes to column 1 of the next row after the text; with false it stays
    // behind the last character.
    video.PrintAtCursor("HELLO", true);
    EXPECT_EQ(video.RowText(10).substr(4, 5), "HELLO");
    EXPECT_EQ(video.Image().cursorRow, 11);
    EXPECT_EQ(video.Image().cursorCol, 1);

    video.PlaceCursor(3, 78);
    // Unlike WriteText, this wraps: columns 78 to 80 take "ABC" and "DE" goes on in row 4, leaving
    // the cursor at column 3.
    video.PrintAtCursor("ABCDE", false);
    EXPECT_EQ(video.RowText(3).substr(77), "ABC");
    EXPECT_EQ(video.RowText(4).substr(0, 2), "DE");
    EXPECT_EQ(video.Image().cursorRow, 4);
    EXPECT_EQ(video.Image().cursorCol, 3);
}

TEST_F(VideoTest, PrintAtCursorScrollsAtTheLastRow) {
    video.WriteText(25, 1, "last row");
    video.WriteText(1, 1, "first row");
    video.PlaceCursor(25, 10);
    // The text fits in row 25, but the new line after it needs a row 26, so the page moves up by
    // one. The text ends in row 24, row 1 is lost and the new last row is blank in 0x02.
    video.PrintAtCursor(" STOP", true);
    EXPECT_EQ(video.RowText(24).substr(0, 14), "last row  STOP");
    EXPECT_EQ(video.RowText(25), std::string(80, ' '));
    EXPECT_EQ(video.AttributeAt(25, 1), kBlank);
    EXPECT_EQ(video.RowText(1).substr(0, 9), std::string(9, ' '));  // scrolled off
    EXPECT_EQ(video.Image().cursorRow, 25);
    EXPECT_EQ(video.Image().cursorCol, 1);
}

TEST(KeyboardTest, ReadKeyShowsThePageAndAnswersSnapshots) {
    RecordingDisplay display;
    Video video(display);
    ScriptedKeys keys;
    // The two snapshot requests come after the first key, so the first ReadKey must not see them.
    keys.Codes({"65"}).Snap().Snap().Codes({"072"});
    Keyboard keyboard(keys, video);

    video.WriteText(1, 1, "page");
    EXPECT_EQ(keyboard.ReadKey(), "65");
    // One page for one read: ReadKey presents the page itself, with no Flush in the test.
    ASSERT_EQ(display.presented.size(), 1u);
    EXPECT_EQ(display.presented[0].cells[0], 'p');
    EXPECT_TRUE(display.snapshots.empty());

    video.WriteText(1, 1, "next");
    // This one call answers both snapshot requests with the current page and returns only when a
    // real key comes.
    EXPECT_EQ(keyboard.ReadKey(), "072");
    ASSERT_EQ(display.snapshots.size(), 2u);
    EXPECT_EQ(display.snapshots[1].cells[0], 'n');

    // The exception is caught by hand because its fields are checked as well. The script is at its
    // end here, and ReadKey has to leave by ProgramEnd instead of returning an empty key.
    try {
        keyboard.ReadKey();
        FAIL() << "the script had no more keys";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.status, platform::kExitKeysRanOut);
        EXPECT_TRUE(end.exitProgram.empty());
    }
}

}  // namespace
}  // namespace kw::screen
