/*
 * Checks how PrintLine collects printer output while tracking the print column. Text, templates
 * and tabs move the column, control sequences do not, and line ends or a form feed set it back to
 * 1. Calls chain on one object, and the column outlives the bytes: emptying the buffer in mid-line
 * leaves later tabs counting from where the print head stands.
 */
#include <gtest/gtest.h>

#include <string>

#include "print/PrintLine.h"

namespace kw::print {
namespace {

using base::DecimalReal;

const std::string kUnderlineOn = "\x1B&d0D";
const std::string kUnderlineOff = "\x1B&d@";

// Column() is the position of the next character, counted from 1. "TIME:" and "12:00" are ten
// characters, so it is 11, and Tab(20) adds nine blanks. Counting the escape sequences as well
// would put the X too far left on paper.
TEST(PrintLineTest, TabCountsPrintedCharactersOnly) {
    PrintLine p;
    p.Control("\x1B(s16.66H")
        .Text("TIME:")
        .Control(kUnderlineOn)
        .Text("12:00")
        .Control(kUnderlineOff);
    EXPECT_EQ(p.Column(), 11);
    p.Tab(20).Text("X");
    EXPECT_EQ(p.Column(), 21);
    EXPECT_EQ(p.Bytes(), "\x1B(s16.66HTIME:" + kUnderlineOn + "12:00" + kUnderlineOff +
                             std::string(9, ' ') + "X");
}

// Tab(n) makes n the next column to print in. A target left of the current column first ends the
// line: after "abcdef" the column is 7, so Tab(3) gives a line end and two blanks. Targets below 1
// are treated as 1.
TEST(PrintLineTest, TabMovesToTheColumnCountedFromOne) {
    const struct {
        const char* name;
        std::string printed;
        int tab;
        std::string bytes;
        int column;
    } cases[] = {
        {"from the line start", "", 5, "    ", 5},
        {"to the current column", "abcd", 5, "abcd", 5},
        {"forward", "ab", 5, "ab  ", 5},
        {"column already passed: next line", "abcdef", 3, "abcdef\r\n  ", 3},
        {"column 1 mid-line: next line", "ab", 1, "ab\r\n", 1},
        {"below 1 counts as 1", "", 0, "", 1},
        {"below 1 mid-line", "ab", -4, "ab\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintLine p;
        p.Text(c.printed).Tab(c.tab);
        EXPECT_EQ(p.Bytes(), c.bytes);
        EXPECT_EQ(p.Column(), c.column);
    }
}

TEST(PrintLineTest, PiecesContinueOnTheLineUntilItEnds) {
    // Two statement entries on one line: the second from column 40.
    const char* entry = "\\   \\ \\      \\ \\      \\ \\  \\#####.##";
    PrintLine p;
    p.Template(entry, {"01/15/96", "   12345", "SHIRTS", "   3", DecimalReal::FromText("12.5")});
    // The entry is 5 + 1 + 8 + 1 + 8 + 1 + 4 + 8 = 36 characters wide, so Tab(40) fills three
    // blanks.
    EXPECT_EQ(p.Column(), 37);
    p.Tab(40);
    p.Template(entry, {"01/16/96", "     777", "PANTS", "", DecimalReal::FromText("-4")});
    p.EndLine();
    EXPECT_EQ(p.Column(), 1);
    EXPECT_EQ(p.Take(),
              "01/15    12345 SHIRTS      3   12.50   "
              "01/16      777 PANTS           -4.00\r\n");
}

// An empty line still produces its CR LF, and a form feed puts the column at 1 without adding a
// line end of its own.
TEST(PrintLineTest, LinesEndWithCrLfAndFormFeedIsCharacter12) {
    PrintLine p;
    p.Text("A").EndLine().EndLine().FormFeed();
    EXPECT_EQ(p.Column(), 1);
    p.EndLine().Tab(5).Text("B");
    EXPECT_EQ(p.Bytes(), "A\r\n\r\n\f\r\n    B");
    EXPECT_EQ(p.Column(), 6);
}

// 124 + 1 characters leave the column at 126, with no upper limit applied.
TEST(PrintLineTest, LongLinesAreNeverWrapped) {
    PrintLine p;
    p.Text(std::string(124, '-')).Text("X");
    EXPECT_EQ(p.Column(), 126);
    EXPECT_EQ(p.Bytes().find('\r'), std::string::npos);
}

TEST(PrintLineTest, LineEndsInsideTextRestartTheCount) {
    PrintLine p;
    p.Text("abc\r\nde");
    EXPECT_EQ(p.Column(), 3);
    p.Tab(5);
    EXPECT_EQ(p.Bytes(), "abc\r\nde  ");
}

// What counts is the text after the last CR or LF: "ab\ncdef" leaves four characters, so the
// column is 5. Text ending in a line end leaves 1, and empty text changes nothing.
TEST(PrintLineTest, ALoneLfOrCrAndTextEndingInOneRestartTheCount) {
    PrintLine p;
    p.Text("xy").Text("ab\ncdef");
    EXPECT_EQ(p.Column(), 5);
    p.Text("g\rh");
    EXPECT_EQ(p.Column(), 2);
    p.Text("ijk\r\n");
    EXPECT_EQ(p.Column(), 1);
    p.Text("").Text("lm");
    EXPECT_EQ(p.Column(), 3);
    EXPECT_EQ(p.Bytes(), "xyab\ncdefg\rhijk\r\nlm");
}

TEST(PrintLineTest, TextWithoutLineEndsAddsItsLengthToTheColumn) {
    PrintLine p;
    p.Tab(4).Text("abcde");
    EXPECT_EQ(p.Column(), 9);
    p.Text(std::string(100, '-'));
    EXPECT_EQ(p.Column(), 109);
}

// Three characters are already on the paper, so the column stays 4 and Tab(6) adds two blanks, not
// five.
TEST(PrintLineTest, ClearEmptiesTheBytesAndKeepsThePosition) {
    PrintLine p;
    p.Text("abc");
    p.Clear();
    EXPECT_EQ(p.Bytes(), "");
    EXPECT_EQ(p.Column(), 4);
    p.Tab(6).Text("d");
    EXPECT_EQ(p.Bytes(), "  d");
    EXPECT_EQ(p.Column(), 7);
}

// Take() returns the bytes and empties the buffer, so a line can be sent in parts without printing
// any part twice.
TEST(PrintLineTest, TakeClearsTheBytesAndKeepsThePosition) {
    PrintLine p;
    p.Text("abc");
    EXPECT_EQ(p.Take(), "abc");
    EXPECT_EQ(p.Bytes(), "");
    p.Tab(6).Text("d");
    EXPECT_EQ(p.Take(), "  d");
    EXPECT_EQ(p.Column(), 7);
}

}  // namespace
}  // namespace kw::print
