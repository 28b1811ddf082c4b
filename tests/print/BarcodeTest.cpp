/*
 * Checks Code 39 bar codes at three levels: the nine-bit pattern of a character, the string of
 * one-byte columns built for a text, and the bytes sent to a given printer type. Expected
 * printouts are assembled from the strings SelectPrinter sets and the columns BarcodeColumns
 * returns, so those tests fix the framing around the columns, not the bars themselves. The
 * read-back tests close that gap: they cut the first row out of a printout, turn it into bar and
 * space flags, and decode these by run length against a table in the test support code.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "print/Barcode.h"
#include "print/PrinterControl.h"
#include "support/Code39Table.h"

namespace kw::print {
namespace {

// A string of its own because a hex escape takes in every hex digit after it: "\x1b" written
// directly before "1" or "2" would not end at the b.
const std::string ESC = "\x1b";
// Built by length, so Byte(0) holds one NUL; a string made from the literal "\0" would be empty.
std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

// Starts from fresh strings, so whatever the type does not set stays empty, as for type 0.
PrinterStrings StringsOf(int printerType) {
    PrinterStrings strings;
    SelectPrinter(strings, printerType);
    return strings;
}

std::string Repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

using test::Code39Table;

// Reads bar columns (true) and space columns back into characters: runs of equal
// columns are elements, 1 column narrow and wideColumns wide, nine to a character,
// each character followed by a one-column gap (the last gap may be longer, from
// padding). nullopt when the columns are not a well-formed symbol.
std::optional<std::string> DecodeCode39(const std::vector<bool>& columns, int wideColumns) {
    // Each entry is a colour and its length in columns, and neighbouring entries always differ in
    // colour.
    std::vector<std::pair<bool, int>> runs;
    for (bool bar : columns) {
        if (!runs.empty() && runs.back().first == bar) {
            ++runs.back().second;
        } else {
            runs.push_back({bar, 1});
        }
    }
    std::string text;
    size_t i = 0;
    while (i < runs.size()) {
        // A character takes ten runs, nine elements and the gap. No columns at all skip the loop
        // and give empty text, not nullopt.
        if (i + 10 > runs.size()) return std::nullopt;
        std::string widths;
        for (int e = 0; e < 9; ++e) {
            const auto [bar, width] = runs[i + e];
            // Elements 0, 2, 4, 6 and 8 are bars. A character thus starts and ends with a bar,
            // which keeps the gap after it a separate run.
            if (bar != (e % 2 == 0)) return std::nullopt;
            if (width == 1) {
                widths += 'N';
            } else if (width == wideColumns) {
                widths += 'W';
            } else {
                return std::nullopt;
            }
        }
        // The key spells the nine widths in order: "*" with pattern 0 1001 0100 reads as
        // NWNNWNWNN.
        const auto found = Code39Table().find(widths);
        if (found == Code39Table().end()) return std::nullopt;
        text += found->second;
        const auto [gapBar, gapWidth] = runs[i + 9];
        // Padding is made of space columns, so it merges with the last gap into one run; a longer
        // gap anywhere else is an error.
        const bool last = i + 10 == runs.size();
        if (gapBar || (gapWidth != 1 && !last)) return std::nullopt;
        i += 10;
    }
    return text;
}

// One flag per column byte. An unexpected byte empties the whole result, which the decoder then
// reads as empty text and no comparison with a "*...*" symbol can accept.
std::vector<bool> BarsOfBytes(const std::string& columns, char bar) {
    std::vector<bool> bars;
    for (char c : columns) {
        if (c != bar && c != '\0') return {};  // neither a bar nor a space column
        bars.push_back(c == bar);
    }
    return bars;
}

// Most significant bit first, so 0x90 gives bar, space, space, bar and four spaces. The result is
// always a multiple of eight long and includes any padding bits.
std::vector<bool> BarsOfBits(const std::string& packed) {
    std::vector<bool> bars;
    for (unsigned char byte : packed) {
        for (int bit = 7; bit >= 0; --bit) bars.push_back((byte >> bit) & 1);
    }
    return bars;
}

// A set bit is a wide element, the first element being the highest of nine bits. '0' is 0x034 = 0
// 0011 0100, so elements 3, 4 and 6 counted from 0 are wide. Characters without a pattern here,
// such as '-', 'B', 'a' and NUL, get the one for the blank, 0x0C4.
TEST(Barcode, PatternsOfTheKnownCharacters) {
    const std::vector<std::pair<char, int>> cases = {
        {'0', 0x034}, {'1', 0x121}, {'2', 0x061}, {'3', 0x160}, {'4', 0x031},  {'5', 0x130},
        {'6', 0x070}, {'7', 0x025}, {'8', 0x124}, {'9', 0x064}, {'A', 0x109},  {'*', 0x094},
        {' ', 0x0C4}, {'-', 0x0C4}, {'B', 0x0C4}, {'a', 0x0C4}, {'\0', 0x0C4},
    };
    for (const auto& [c, pattern] : cases) {
        // The code is printed as a number because NUL and the blank would not show in a failure
        // message.
        EXPECT_EQ(Code39Pattern(c), pattern) << "character code " << int(c);
    }
}

// W is the number of columns a wide element has beyond the one of a narrow element: W = 1 makes it
// two columns wide, W = 2 three. Callers of the decoder therefore pass W + 1.
TEST(Barcode, GeometryByPrinterType) {
    // type, W, bar byte
    const std::vector<std::tuple<int, int, int>> cases = {
        {0, 1, 127},  {1, 1, 255},  {2, 1, 255},  {3, 1, 127},  {4, 2, 127},
        {5, 1, 127},  {6, 1, 127},  {7, 2, 127},  {8, 2, 255},  {9, 1, 255},
        {10, 1, 255}, {11, 2, 127}, {12, 1, 127}, {14, 1, 127}, {15, 1, 127},
    };
    for (const auto& [type, wide, bar] : cases) {
        EXPECT_EQ(BarcodeWideExtra(type), wide) << "type " << type;
        // Where plain char is signed, bar byte 255 reads as -1 and would not equal the int 255
        // without the cast.
        EXPECT_EQ(static_cast<unsigned char>(BarcodeBarByte(type)), bar) << "type " << type;
    }
}

// With W = 1 a character takes 6 + 3 x 2 + 1 = 13 columns, with W = 2 it takes 16. The start and
// stop characters add two to the length of the text, so "A" on type 4 gives 3 x 16 = 48.
TEST(Barcode, ColumnCounts) {
    // Each character is 6 narrow + 3 wide elements and a gap column.
    const std::vector<std::tuple<int, std::string, size_t>> cases = {
        {9, "5551234", 117},                                    // 9 x 13
        {7, "5551234", 144},                                    // 9 x (6 + 3 x 3 + 1)
        {8, "5551234", 144}, {2, "5551234", 117}, {9, "", 26},  // start and stop only
        {4, "A", 48},
    };
    for (const auto& [type, text, n] : cases) {
        EXPECT_EQ(BarcodeColumns(type, text).size(), n) << "type " << type << " " << text;
    }
}

TEST(Barcode, ColumnsOfTheStartCharacter) {
    // "*" = 0 1001 0100: bar n, space w, bar n, space n, bar w, space n, bar w, space n, bar n.
    const std::string bar(1, static_cast<char>(255));
    const std::string none(1, '\0');
    const std::string star =
        bar + none + none + bar + none + bar + bar + none + bar + bar + none + bar + none;
    // Empty text leaves the start and stop characters, which are the same "*", each with its gap
    // column.
    EXPECT_EQ(BarcodeColumns(9, ""), star + star);
}

// Comparing with the columns of "5 1" shows that both replacements are equal to a blank, and
// decoding shows that this shared result is a real blank and not a broken character.
TEST(Barcode, HyphenAndBlankPrintAsTheSpacePattern) {
    for (int type : {2, 7, 9}) {
        const std::string expected = BarcodeColumns(type, "5 1");
        EXPECT_EQ(BarcodeColumns(type, "5-1"), expected) << "type " << type;
        EXPECT_EQ(BarcodeColumns(type, "5/1"), expected) << "type " << type;
        EXPECT_EQ(
            DecodeCode39(BarsOfBytes(expected, BarcodeBarByte(type)), BarcodeWideExtra(type) + 1),
            "*5 1*");
    }
}

// Each row is printed twice in the same place: the first pass ends in a bare carriage return, the
// second in the string that also feeds the paper. Four rows make eight passes, and the left margin
// is repeated in each.
TEST(Barcode, DoubleStrikeRowsOnType9) {
    const PrinterStrings strings = StringsOf(9);
    const std::string columns = BarcodeColumns(9, "5551234");
    const std::string out = PrintBarcode(strings, 9, "5551234", 4, 4);

    // Column count as two bytes, low byte first: 9 characters x 13 = 117, so the high byte is 0.
    const std::string prefix = ESC + "K" + Byte(117) + Byte(0);
    const std::string first = "    " + prefix + columns + "\r" + ESC + "2";
    const std::string second = "    " + prefix + columns + ESC + "1\r\n" + ESC + "2";
    EXPECT_EQ(out, Repeat(first + second, 4));
}

TEST(Barcode, PassCountOfTheDoubleStrikeTypes) {
    // type, rows, passes
    const std::vector<std::tuple<int, int, int>> cases = {
        {10, 4, 8},
        {1, 4, 8},
        {9, 1, 2},
        {10, 0, 0},
    };
    for (const auto& [type, rows, passes] : cases) {
        const PrinterStrings strings = StringsOf(type);
        const std::string out = PrintBarcode(strings, type, "12", 0, rows);
        // "12" with start and stop is 4 x 13 = 52 columns, so the count fits the low byte and the
        // high byte is 0.
        const std::string pass = strings.PrnGraphicsStart +
                                 Byte(BarcodeColumns(type, "12").size()) + Byte(0) +
                                 BarcodeColumns(type, "12");
        const std::string odd = pass + "\r" + strings.PrnGraphicsEnd;
        const std::string even = pass + strings.PrnGraphicsLineEnd + strings.PrnGraphicsEnd;
        // Passes come in pairs, one without and one with a line feed, so they are compared as
        // passes / 2 repeats. Zero rows give an empty printout.
        EXPECT_EQ(out, Repeat(odd + even, passes / 2)) << "type " << type << " rows " << rows;
    }
}

// Raster types send packed bits instead of column bytes. The 144 columns of this text make 18
// bytes, and the byte count is written as decimal digits before the "W".
TEST(Barcode, RasterRowsOnType7) {
    const PrinterStrings strings = StringsOf(7);
    const std::string out = PrintBarcode(strings, 7, "5551234", 2, 4);
    const std::string prefix = ESC + "*t75R" + ESC + "*r1A" + ESC + "*b" + "18W";
    // Margin of 2, the prefix, then the data bytes. All rows have this length, which lets the test
    // cut them out by position.
    const size_t rowLength = 2 + prefix.size() + 18;
    const std::string tail = ESC + "*rB\r\n";

    ASSERT_EQ(out.size(), 30 * rowLength + tail.size());
    const std::string firstRow = out.substr(0, rowLength);
    for (int row = 0; row < 30; ++row) {
        EXPECT_EQ(out.substr(row * rowLength, rowLength), firstRow) << "row " << row;
    }
    EXPECT_EQ(firstRow.substr(0, 2 + prefix.size()), "  " + prefix);
    // The graphics end string and the line end come once, after the last of the 30 rows, and not
    // after each row as on the other types.
    EXPECT_EQ(out.substr(30 * rowLength), tail);
    // No line end inside the rows.
    EXPECT_EQ(out.substr(0, 30 * rowLength).find("\r\n"), std::string::npos);
}

TEST(Barcode, RasterBitsFollowTheColumns) {
    // First column in the most significant bit; every character is 16 columns on
    // the raster types, so the rows are whole bytes.
    const PrinterStrings strings = StringsOf(11);
    for (const std::string text : {"", "1", "12"}) {
        const std::string columns = BarcodeColumns(11, text);
        // Rounds up to whole bytes. The three texts give 32, 48 and 64 columns, hence 4, 6 and 8
        // bytes.
        const size_t bytes = (columns.size() + 7) / 8;
        const std::string out = PrintBarcode(strings, 11, text, 0, 4);
        const std::string prefix = strings.PrnGraphicsStart + std::to_string(bytes) + "W";
        ASSERT_EQ(out.substr(0, prefix.size()), prefix);
        const std::vector<bool> bits = BarsOfBits(out.substr(prefix.size(), bytes));
        ASSERT_EQ(bits.size(), bytes * 8);
        for (size_t i = 0; i < bits.size(); ++i) {
            // Bits past the last column would be padding and must be spaces.
            const bool bar = i < columns.size() && columns[i] != '\0';
            EXPECT_EQ(bits[i], bar) << text << " column " << i;
        }
    }
}

// ESC "n1" stands before the margin of the first row and is not repeated. Unlike type 9, which has
// the same control strings, type 8 prints each row in a single pass.
TEST(Barcode, Type8SelectsItsGraphicsModeOnce) {
    const PrinterStrings strings = StringsOf(8);
    const std::string columns = BarcodeColumns(8, "42");
    const std::string row = "   " + ESC + "K" + Byte(static_cast<int>(columns.size())) + Byte(0) +
                            columns + ESC + "1\r\n" + ESC + "2";
    EXPECT_EQ(PrintBarcode(strings, 8, "42", 3, 4), ESC + "n1" + Repeat(row, 4));
}

TEST(Barcode, RowsOfTheOtherTypes) {
    for (int type : {2, 3, 4, 5, 6}) {
        const PrinterStrings strings = StringsOf(type);
        const std::string columns = BarcodeColumns(type, "7");
        std::string prefix = strings.PrnGraphicsStart;
        // Among these types, type 2 announces its column count in two bytes; for the other four
        // the columns follow the start string directly.
        if (type == 2) prefix += Byte(static_cast<int>(columns.size())) + Byte(0);
        const std::string row =
            " " + prefix + columns + strings.PrnGraphicsLineEnd + strings.PrnGraphicsEnd;
        EXPECT_EQ(PrintBarcode(strings, type, "7", 1, 3), Repeat(row, 3)) << "type " << type;
    }
}

// A printer without graphics strings (types 12-14, or strings never set)
// gets no bar code at all, not its columns as raw NUL and DEL characters.
TEST(Barcode, NoBarCodeWithoutGraphics) {
    for (int type : {12, 13, 14, 0}) {
        EXPECT_EQ(PrintBarcode(StringsOf(type), type, "5551234", 4, 4), "") << "type " << type;
    }
    // The remaining graphics strings stay set here, so an empty start string alone is enough to
    // suppress the bar code.
    PrinterStrings cleared = StringsOf(9);
    cleared.PrnGraphicsStart.clear();
    EXPECT_EQ(PrintBarcode(cleared, 9, "5551234", 4, 4), "");
}

TEST(Barcode, CountBytesOfALongSymbol) {
    // 24 characters + start and stop on type 1: 26 x 13 = 338 = 1 x 256 + 82.
    const PrinterStrings strings = StringsOf(1);
    const std::string out = PrintBarcode(strings, 1, std::string(24, '8'), 0, 1);
    // 338 columns need the high byte: 82 + 1 x 256. The margin is 0, so the prefix starts at the
    // first character.
    EXPECT_EQ(out.substr(0, 4), ESC + "K" + Byte(82) + Byte(1));
}

// The first graphics row of a printout, read back as bar columns.
std::vector<bool> FirstRowBars(int type, const std::string& out, int margin) {
    const PrinterStrings strings = StringsOf(type);
    size_t at = (type == 8) ? 3 : 0;  // ESC "n1"
    at += margin;
    // A start string that is not where the margin ends gives an empty result, which the caller
    // reports as a failure.
    if (out.compare(at, strings.PrnGraphicsStart.size(), strings.PrnGraphicsStart) != 0) return {};
    at += strings.PrnGraphicsStart.size();
    if (type == 7 || type == 11) {
        const size_t w = out.find('W', at);
        // The digits between the start string and "W" are the number of data bytes that follow.
        const size_t bytes = std::stoul(out.substr(at, w - at));
        return BarsOfBits(out.substr(w + 1, bytes));
    }
    // Low byte first. This holds for types that send a count; types 3 to 6 send none and must not
    // be passed in.
    const size_t n =
        static_cast<unsigned char>(out[at]) + 256 * static_cast<unsigned char>(out[at + 1]);
    return BarsOfBytes(out.substr(at + 2, n), BarcodeBarByte(type));
}

// Covers packed rows (7), single passes (2 and 8) and double strike (9). The text must consist of
// characters that have a pattern of their own, since others would read back as blanks.
TEST(Barcode, SymbolReadsBackAsTheText) {
    for (int type : {2, 7, 8, 9}) {
        for (const std::string text : {"5551234", "2125550199", "A0"}) {
            const std::string out = PrintBarcode(StringsOf(type), type, text, 5, 4);
            const std::vector<bool> bars = FirstRowBars(type, out, 5);
            ASSERT_FALSE(bars.empty()) << "type " << type;
            EXPECT_EQ(DecodeCode39(bars, BarcodeWideExtra(type) + 1), "*" + text + "*")
                << "type " << type;
        }
    }
}

}  // namespace
}  // namespace kw::print
