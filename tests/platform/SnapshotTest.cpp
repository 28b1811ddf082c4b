/*
 * Checks the text form of a screen image and the headless display that appends such texts to a
 * file. Put and SmallImage build images cell by cell; FormatSnapshot turns one into a header, 25
 * character rows, a divider and 25 attribute rows, and Lines splits that text so a test can look
 * at a single row. The display tests take FormatSnapshot's own result as the expected file
 * content, so they cover numbering, bell counts and appending, not the format.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/Display.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

// Rows and columns count from 1, and a cell takes two bytes, character then attribute: row 2,
// column 1 starts at byte (80 + 0) * 2 = 160.
void Put(ScreenImage& image, int row, int col, std::uint8_t character, std::uint8_t attribute) {
    std::size_t at = static_cast<std::size_t>(((row - 1) * kScreenCols + (col - 1)) * 2);
    image.cells[at] = character;
    image.cells[at + 1] = attribute;
}

ScreenImage SmallImage() {
    ScreenImage image;  // all cells 0: blank, attribute byte 0 (outside the table)
    for (int row = 1; row <= kScreenRows; ++row)
        for (int col = 1; col <= kScreenCols; ++col) Put(image, row, col, ' ', 0x02);
    Put(image, 1, 1, 201, 0x0F);  // ╔ bright
    Put(image, 1, 2, 205, 0x0F);  // ═
    Put(image, 1, 3, 187, 0x0F);  // ╗
    Put(image, 2, 1, 'O', 0x70);  // reverse
    Put(image, 2, 2, 'K', 0x89);  // blinking bright underlined
    Put(image, 25, 80, 0, 0x4E);  // NUL shows as blank; a byte outside the table
    image.cursorRow = 2;
    image.cursorCol = 3;
    return image;
}

// getline drops the newlines and gives no empty entry after a final one, so a missing last newline
// has to be looked for in the text itself.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SnapshotTest, FormatShowsCharactersAttributesAndCursor) {
    ScreenImage image = SmallImage();
    std::string text = FormatSnapshot(image, 4, 2);
    ASSERT_EQ(text.back(), '\n');
    auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], "=== screen 4 cursor 2,3 visible bells 2");
    EXPECT_EQ(lines[1], "╔═╗" + std::string(77, ' '));
    EXPECT_EQ(lines[2], "OK" + std::string(78, ' '));
    EXPECT_EQ(lines[25], std::string(80, ' '));
    EXPECT_EQ(lines[26], "--- attributes");
    // Attribute rows start at index 27 with one code a cell: 0x0F gives 1 and the 0x02 fill gives
    // 0.
    EXPECT_EQ(lines[27], "111" + std::string(77, '0'));
    EXPECT_EQ(lines[28], "29" + std::string(78, '0'));
    EXPECT_EQ(lines[51], std::string(79, '0') + "?");

    image.cursorStart = 14;
    image.cursorEnd = 14;
    EXPECT_EQ(Lines(FormatSnapshot(image, 1, 0))[0], "=== screen 1 cursor 2,3 hidden bells 0");
    image.cursorStart = 14;
    image.cursorEnd = 13;  // only 14-14 hides the cursor
    EXPECT_EQ(Lines(FormatSnapshot(image, 1, 0))[0], "=== screen 1 cursor 2,3 visible bells 0");
}

TEST(SnapshotTest, EveryTableAttributeHasItsCode) {
    const std::uint8_t bytes[] = {0x02, 0x0F, 0x70, 0x01, 0x09, 0x82, 0xF0,
                                  0x81, 0x8A, 0x89, 0x00, 0x07, 0x8F};
    ScreenImage image;
    for (int i = 0; i < 13; ++i) Put(image, 1, i + 1, 'x', bytes[i]);
    // A byte's place in the list is its code, from 0x02 as 0 to 0x89 as 9; the last three have no
    // code and show as a question mark.
    EXPECT_EQ(Lines(FormatSnapshot(image, 1, 0))[27].substr(0, 13), "0123456789???");
}

TEST(SnapshotTest, HeadlessDisplayAppendsNumberedSnapshotsWithTheirBells) {
    TempDir dir;
    dir.Write("screens.txt", "earlier run\n");
    ScreenImage image = SmallImage();
    {
        auto display = MakeHeadlessDisplay(dir.File("screens.txt"));
        display->Present(image);
        display->Bell();
        display->Bell();
        display->Snapshot(image);
        display->Bell();
        display->Snapshot(image);
        display->Snapshot(image);
        display->Restore();
        display->Restore();
    }
    // Numbers start at 1 and each snapshot counts the bells since the one before: 2, then 1, then
    // 0. Present and Restore add no text.
    std::string expected = "earlier run\n" + FormatSnapshot(image, 1, 2) +
                           FormatSnapshot(image, 2, 1) + FormatSnapshot(image, 3, 0);
    EXPECT_EQ(dir.Read("screens.txt"), expected);
}

// Without a snapshot file the snapshots go nowhere: no file appears in the
// working directory and the file of an earlier display is left alone.
TEST(SnapshotTest, HeadlessDisplayWithoutAFileWritesNothing) {
    TempDir dir;
    dir.Write("screens.txt", "earlier run\n");
    const std::filesystem::path before = std::filesystem::current_path();
    // A file made under a relative name would land here, where the listing below finds it.
    std::filesystem::current_path(dir.Path());
    {
        auto silent = MakeHeadlessDisplay("");
        silent->Bell();
        silent->Snapshot(SmallImage());
        silent->Restore();
    }
    // The current directory belongs to the whole process, so it is put back before the folder is
    // deleted.
    std::filesystem::current_path(before);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"screens.txt"});
    EXPECT_EQ(dir.Read("screens.txt"), "earlier run\n");
}

TEST(SnapshotTest, MakeDisplayHonoursTheHeadlessSetting) {
    TempDir dir;
    Settings settings;
    settings.display = DisplayKind::Headless;
    settings.screenPath = dir.File("out.txt");
    auto display = MakeDisplay(settings);
    ASSERT_TRUE(display.ok()) << display.message();
    (*display)->Snapshot(SmallImage());
    // The display still exists here, so the text must have reached the file when Snapshot returns.
    EXPECT_EQ(dir.Read("out.txt"), FormatSnapshot(SmallImage(), 1, 0));
}

}  // namespace
}  // namespace kw::platform
