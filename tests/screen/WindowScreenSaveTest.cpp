// Saving screen rectangles into strings and slots and putting them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/ScreenFixture.h"
#include "screen/ScreenSave.h"

namespace kw::screen {
namespace {

using testing::ScreenFixture;

// Tests save, overwrite the screen with one character and restore, so each cell shows which of the
// two it came from.
class WindowScreenSaveTest : public ::testing::Test, public ScreenFixture {
  protected:
    // Every cell different in character and attribute.
    void FillPatterned() {
        // Characters run from 33 to 232. Neighbours differ by 1 across and by 7 down, so a block
        // restored a row or column off does not match.
        for (int row = 1; row <= 25; ++row) {
            std::string text;
            for (int col = 1; col <= 80; ++col)
                text += static_cast<char>(33 + (row * 7 + col) % 200);
            s.video.WriteTextInAttribute(row, 1, text, row % 10);
        }
    }
    void FillWith(char ch, int code) {
        for (int row = 1; row <= 25; ++row) {
            s.video.WriteTextInAttribute(row, 1, std::string(80, ch), code);
        }
    }
};

TEST_F(WindowScreenSaveTest, SavesTheWorkingAreaAndRestoresItExactly) {
    FillPatterned();
    // A copy, since the screen image is overwritten before the comparison.
    const auto original = s.video.Image().cells;
    int row1 = 2, col1 = 1, row2 = 21, col2 = 80;
    std::string buffer;
    SaveRestoreScreen(s, row1, col1, row2, col2, buffer);
    // The header is four numbers of three places each. The cells follow with two bytes each: 20
    // rows * 80 columns * 2 = 3200.
    ASSERT_EQ(buffer.size(), 12u + 3200u);
    EXPECT_EQ(buffer.substr(0, 12), "  1  0 20 79");
    // The coordinates are passed by reference and come back counted from 0, as in the header: row
    // 21 becomes 20, column 80 becomes 79.
    EXPECT_EQ((std::vector<int>{row1, col1, row2, col2}), (std::vector<int>{1, 0, 20, 79}));
    EXPECT_EQ(buffer.substr(12, 160), std::string(original.begin() + 160, original.begin() + 320))
        << "row 2, character and attribute byte of each cell";

    FillWith('z', 1);
    // Zeros suffice for restoring, as the rectangle is read from the buffer's header and handed
    // back.
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    SaveRestoreScreen(s, r1, c1, r2, c2, buffer);
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{1, 0, 20, 79}));
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            // Row 2, column 1 gives 1 * 160 + 0 = 160, its character; the attribute is at 161.
            std::size_t at = static_cast<std::size_t>((row - 1) * 160 + (col - 1) * 2);
            bool inside = row >= 2 && row <= 21;
            std::uint8_t ch = inside ? original[at] : static_cast<std::uint8_t>('z');
            std::uint8_t attr = inside ? original[at + 1] : AttributeByte(1);
            ASSERT_EQ(s.video.CharAt(row, col), ch) << row << "," << col;
            ASSERT_EQ(s.video.AttributeAt(row, col), attr) << row << "," << col;
        }
    }
}

TEST_F(WindowScreenSaveTest, SmallRectangleKeepsItsGeometry) {
    FillPatterned();
    int row1 = 5, col1 = 10, row2 = 8, col2 = 20;
    // Larger than needed, to show that saving shortens it: rows 5 to 8 and columns 10 to 20 need
    // 12 + 4 * 11 * 2 = 100 bytes.
    std::string buffer(4000, ' ');
    SaveRestoreScreen(s, row1, col1, row2, col2, buffer);
    EXPECT_EQ(buffer.size(), 12u + 4u * 11u * 2u) << "cut to the copied length";
    EXPECT_EQ(buffer.substr(0, 12), "  4  9  7 19");
    std::string row5 = s.video.RowText(5).substr(9, 11);
    FillWith('.', 0);
    int zero1 = 0, zero2 = 0, zero3 = 0, zero4 = 0;
    SaveRestoreScreen(s, zero1, zero2, zero3, zero4, buffer);
    EXPECT_EQ(s.video.RowText(5).substr(9, 11), row5);
    // The nearest cells to the left, to the right and below must keep the dot, so the rectangle
    // has not grown.
    EXPECT_EQ(s.video.CharAt(5, 9), '.');
    EXPECT_EQ(s.video.CharAt(5, 21), '.');
    EXPECT_EQ(s.video.CharAt(9, 10), '.');
}

TEST_F(WindowScreenSaveTest, SlotsHoldNestedSaves) {
    FillWith('a', 0);
    SaveScreenSlot(s, 1, 2, 1, 21, 80);
    FillWith('b', 2);
    SaveScreenSlot(s, 2, 5, 10, 8, 30);
    FillWith('c', 1);
    // Restored in the reverse order of saving. Slot 2 holds the picture drawn over slot 1's, so
    // slot 1 has to come last to bring back the a's.
    RestoreScreenSlot(s, 2);
    EXPECT_EQ(s.video.CharAt(5, 10), 'b');
    EXPECT_EQ(s.video.AttributeAt(8, 30), 0x70);
    EXPECT_EQ(s.video.CharAt(5, 31), 'c');
    RestoreScreenSlot(s, 1);
    EXPECT_EQ(s.video.CharAt(5, 10), 'a');
    EXPECT_EQ(s.video.AttributeAt(21, 80), 0x02);
    EXPECT_EQ(s.video.CharAt(1, 1), 'c') << "row 1 was not saved";
    EXPECT_EQ(s.video.CharAt(22, 1), 'c');
    EXPECT_EQ(s.saves.slots[1].size(), 12u + 3200u);
}

TEST_F(WindowScreenSaveTest, AnEmptyOrDamagedSaveRestoresNothing) {
    FillWith('q', 0);
    const auto before = s.video.Image().cells;
    RestoreScreenSlot(s, 3);  // never saved
    // The header breaks off after two of its four numbers.
    std::string damaged = "  1  0";
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    SaveRestoreScreen(s, r1, c1, r2, c2, damaged);
    // Here the header is whole and asks for 3200 bytes, but only three follow. Nothing is written,
    // not even the part present.
    std::string shortCells = "  1  0 20 79abc";
    SaveRestoreScreen(s, r1, c1, r2, c2, shortCells);
    RestoreScreenSlot(s, 9);  // no such slot
    EXPECT_EQ(s.video.Image().cells, before);
}

}  // namespace
}  // namespace kw::screen
