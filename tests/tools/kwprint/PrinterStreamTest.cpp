#include <gtest/gtest.h>

#include <string>

#include "ComposedStreams.h"
#include "PageChecks.h"
#include "render/PrinterStream.h"
#include "render/PrinterVocabulary.h"

namespace kw::render {
namespace {

using test::StringsOf;
const std::string ESC = "\x1b";
std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

double ColumnX(int column, double pitch) { return kLeftMargin + (column - 1) * 72.0 / pitch; }

const TextRun* RunAt(const Page& page, int line, int column) {
    for (const TextRun* run : page.RunsOnLine(line)) {
        if (run->column == column) return run;
    }
    return nullptr;
}

// A 124-column report in compressed print fits the width of the paper on
// every type: letter paper where the compressed string is compressed print,
// the wide carriage's fanfold paper where it is 12 pitch (types 5 and 10) or
// where the printer has no pitch codes (types 12-14).
TEST(PrinterStreamTest, ReportPageInCompressedPrint) {
    const struct {
        int type;
        double pitch;
        double paper;
    } cases[] = {
        {7, kPitchCompressed, kPageWidth},  {11, kPitchCompressed, kPageWidth},
        {8, kPitchCompressed, kPageWidth},  {9, kPitchCompressed, kPageWidth},
        {1, kPitchCompressed, kPageWidth},  {2, kPitchCompressed, kPageWidth},
        {4, kPitchCompressed, kPageWidth},  {6, kPitchCompressed, kPageWidth},
        {3, kPitchCompressed, kPageWidth},  {10, kPitchElite, kWidePageWidth},
        {5, kPitchElite, kWidePageWidth},   {12, kPitchNormal, kWidePageWidth},
        {13, kPitchNormal, kWidePageWidth}, {14, kPitchNormal, kWidePageWidth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const Printout out = InterpretPrinterStream(c.type, test::ReportPage(c.type));
        ASSERT_EQ(out.pages.size(), 1u);  // the closing form feed's line starts no page
        const Page& page = out.pages[0];
        EXPECT_DOUBLE_EQ(page.height, 66 * 12.0);
        EXPECT_DOUBLE_EQ(page.width, c.paper);
        EXPECT_EQ(out.skippedBytes, 0);
        const TextRun* dashes = RunAt(page, 4, 1);
        ASSERT_NE(dashes, nullptr);
        EXPECT_DOUBLE_EQ(dashes->pitch, c.pitch);
        EXPECT_DOUBLE_EQ(dashes->x, kLeftMargin);
        EXPECT_DOUBLE_EQ(dashes->y, 3 * 12.0);
        EXPECT_EQ(dashes->text, std::string(124, '-'));
        EXPECT_LE(dashes->Right(), page.width);
        EXPECT_EQ(out.cutOffCharacters, 0);
        EXPECT_EQ(page.LineText(1).substr(109), "DATE: 01/02/24");
        const TextRun* date = RunAt(page, 1, 110);
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->text, "DATE:");
        EXPECT_NEAR(date->x, ColumnX(110, c.pitch), 1e-9);
        // The closing line of stars, and the report's 50 lines of customers.
        EXPECT_EQ(page.LineText(56), std::string(53, ' ') + "*  *  *  *  *  *");
        EXPECT_EQ(page.LineText(54).substr(0, 20), "5551234   JONES MARY");
    }
}

// One page per form: a form feed starts the next form, and so does a line
// that passes the form length; a form feed's own line end falls on the new
// form, and a last form that holds nothing is not a page.
TEST(PrinterStreamTest, PagesEndAtFormFeedsAndTheFormLength) {
    print::PrintLine line;
    const print::PrinterStrings s = StringsOf(9);
    line.Control(s.PrnFormFull);
    for (int i = 1; i <= 70; ++i) line.Text("L" + std::to_string(i)).EndLine();
    line.FormFeed().EndLine().Text("AFTER").EndLine();
    line.FormFeed().FormFeed().Text("BLANK BEFORE").EndLine().FormFeed().EndLine();
    const Printout out = InterpretPrinterStream(9, line.Bytes());
    ASSERT_EQ(out.pages.size(), 5u);
    EXPECT_EQ(out.pages[0].LineText(1), "L1");
    EXPECT_EQ(out.pages[0].LineText(66), "L66");
    EXPECT_EQ(out.pages[1].LineText(1), "L67");
    EXPECT_EQ(out.pages[1].LineText(4), "L70");
    EXPECT_EQ(out.pages[2].LineText(1), "");
    EXPECT_EQ(out.pages[2].LineText(2), "AFTER");
    EXPECT_TRUE(out.pages[3].Empty());  // two form feeds: a blank form between them
    EXPECT_EQ(out.pages[4].LineText(1), "BLANK BEFORE");
}

// Only characters that would have printed count as lost beyond the edge:
// trailing blanks print nothing (an underlined blank prints its underline).
TEST(PrinterStreamTest, BlanksBeyondTheEdgeAreNotCountedAsLost) {
    const print::PrinterStrings s = StringsOf(9);  // 10 pitch: 82 columns on letter paper
    const std::string text(80, 'X');
    const struct {
        std::string line;
        long lost;
    } cases[] = {
        {text + std::string(40, ' '), 0},
        {text + std::string(10, ' ') + "ABC" + std::string(20, ' '), 3},
        {text + s.PrnUnderlineOn + std::string(5, ' ') + s.PrnUnderlineOff, 3},
    };
    for (const auto& c : cases) {
        const Printout out = InterpretPrinterStream(9, c.line + "\r\n");
        EXPECT_EQ(out.cutOffCharacters, c.lost) << c.line;
    }
}

// Label forms: the label form-length string sets the page height.
TEST(PrinterStreamTest, LabelFormLengthsSetThePageHeight) {
    const struct {
        int type;
        std::string form;
        double lines;
    } cases[] = {
        {9, ESC + "C" + Byte(10), 10}, {2, ESC + "C" + Byte(12), 12}, {6, ESC + "2" + Byte(9), 9},
        {4, ESC + "L,80,79,$", 10},    {7, ESC + "&l22P", 22},        {12, "", 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        std::string stream = c.form;
        for (int i = 1; i <= 24; ++i) stream += "N" + std::to_string(i) + "\r\n";
        const Printout out = InterpretPrinterStream(c.type, stream);
        ASSERT_FALSE(out.pages.empty());
        EXPECT_DOUBLE_EQ(out.pages[0].height, c.lines * 12.0);
        const int perPage = static_cast<int>(c.lines);
        if (perPage < 24) {
            ASSERT_GE(out.pages.size(), 2u);
            EXPECT_EQ(out.pages[1].LineText(1), "N" + std::to_string(perPage + 1));
        }
        EXPECT_EQ(out.skippedBytes, 0);
    }
    // A form of no length is not understood: the form keeps its length.
    const Printout zero = InterpretPrinterStream(9, ESC + "C" + Byte(0) + "X\r\n");
    EXPECT_EQ(zero.skippedBytes, 3);
    ASSERT_EQ(zero.pages.size(), 1u);
    EXPECT_DOUBLE_EQ(zero.pages[0].height, 66 * 12.0);
}

// The plain-paper statement's rules are underlined blanks and its lines 12 pitch.
TEST(PrinterStreamTest, PlainPaperStatementUnderlinesIn12Pitch) {
    const struct {
        int type;
        double pitch;
    } cases[] = {{7, kPitchElite}, {8, kPitchElite},       {9, kPitchElite},
                 {1, kPitchElite}, {11, kPitchCompressed}, {2, kPitchCompressed},
                 {4, kPitchElite}, {6, kPitchNormal}};
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const Printout out = InterpretPrinterStream(c.type, test::PlainStatementTop(c.type));
        ASSERT_EQ(out.pages.size(), 1u);
        EXPECT_EQ(out.skippedBytes, 0);
        const Page& page = out.pages[0];
        const TextRun* rule = RunAt(page, 2, 1);
        ASSERT_NE(rule, nullptr);
        EXPECT_TRUE(rule->underline);
        EXPECT_EQ(rule->text, std::string(75, ' '));
        EXPECT_DOUBLE_EQ(rule->pitch, c.pitch);
        const TextRun* title = RunAt(page, 3, 1);
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->underline);
        EXPECT_EQ(title->text.size(), 75u);
        EXPECT_EQ(title->text.substr(31, 17), "S T A T E M E N T");
        const TextRun* pageNo = RunAt(page, 5, 58);
        ASSERT_NE(pageNo, nullptr);
        EXPECT_FALSE(pageNo->underline);
        EXPECT_EQ(pageNo->text, "Page:");
        EXPECT_EQ(page.LineText(5).substr(57), "Page:  1");
        EXPECT_NEAR(pageNo->x, ColumnX(58, c.pitch), 1e-9);
    }
}

TEST(PrinterStreamTest, BoldWideAndUnderlinedRuns) {
    for (int type : {8, 9, 1, 4, 6, 7}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const print::PrinterStrings s = StringsOf(type);
        const std::string stream = s.PrnBoldOn + "AB" + s.PrnBoldOff + "C" + s.PrnWideOn + "DE" +
                                   s.PrnWideOff + "F" + s.PrnUnderlineOn + "G H" +
                                   s.PrnUnderlineOff + " I\r\n";
        const Printout out = InterpretPrinterStream(type, stream);
        ASSERT_EQ(out.pages.size(), 1u);
        EXPECT_EQ(out.skippedBytes, 0);
        const auto runs = out.pages[0].RunsOnLine(1);
        const bool hasWide = !s.PrnWideOn.empty();
        ASSERT_EQ(runs.size(), hasWide ? 6u : 4u);
        EXPECT_EQ(runs[0]->text, "AB");
        EXPECT_TRUE(runs[0]->bold);
        EXPECT_EQ(runs[1]->text, hasWide ? "C" : "CDEF");
        EXPECT_FALSE(runs[1]->bold);
        size_t next = 2;
        if (hasWide) {
            EXPECT_EQ(runs[2]->text, "DE");
            EXPECT_TRUE(runs[2]->wide);
            EXPECT_DOUBLE_EQ(runs[2]->advance, 2 * 7.2);
            EXPECT_EQ(runs[3]->text, "F");
            EXPECT_DOUBLE_EQ(runs[3]->x, kLeftMargin + 3 * 7.2 + 2 * 14.4);
            next = 4;
        }
        EXPECT_EQ(runs[next]->text, "G H");  // underlined blanks belong to the run
        EXPECT_TRUE(runs[next]->underline);
        EXPECT_EQ(runs[next + 1]->text, "I");
        EXPECT_EQ(runs[next + 1]->column, 11);
        EXPECT_EQ(out.pages[0].LineText(1), "ABCDEFG H I");
    }
}

// Bytes a type does not understand are skipped and counted, each sequence by
// the command grammar of the type's family.
TEST(PrinterStreamTest, BytesNotUnderstoodAreSkippedAndCounted) {
    const struct {
        int type;
        std::string stream;
        long bytes;
        std::string shown;
        std::string text;
    } cases[] = {
        {9, "A" + ESC + "n1B\r\n", 3, "ESC \"n1\"", "AB"},
        {8, "A" + ESC + "n1B\r\n", 0, "", "AB"},  // type 8's bar-code mode: understood
        {9, "A" + ESC + "W1B\r\n", 0, "", "AB"},  // wide on: understood
        {7, "A" + ESC + "&k2GB\r\n", 5, "ESC \"&k2G\"", "AB"},
        {7, "A" + ESC + "*b2W" + Byte(255) + Byte(1) + "B\r\n", 7, "", "AB"},
        {7, "A" + ESC + "EB\r\n", 2, "ESC \"E\"", "AB"},
        {4, "A" + ESC + "q,7,$B\r\n", 6, "ESC \"q,7,$\"", "AB"},
        {6, "A" + ESC + "*B\r\n", 2, "ESC \"*\"", "AB"},
        {12, "A" + ESC + "EB\r\n", 1, "ESC", "AEB"},
        {9, "A" + Byte(7) + Byte(127) + "B\r\n", 2, "byte 7", "AB"},
        // Code page 437 characters are printed characters, kept as their bytes.
        {9, "A" + Byte(0x81) + Byte(0xC4) + Byte(0xFF) + "B\r\n", 0, "",
         "A\x81\xC4\xFF"
         "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " " + ShowBytes(c.stream));
        const Printout out = InterpretPrinterStream(c.type, c.stream);
        EXPECT_EQ(out.skippedBytes, c.bytes);
        if (!c.shown.empty()) {
            EXPECT_EQ(out.skipped.count(c.shown), 1u);
        }
        ASSERT_EQ(out.pages.size(), 1u);
        EXPECT_EQ(out.pages[0].LineText(1), c.text);
    }
}

// The bar code of a label as each printer type draws it: one rectangle per bar,
// reading back as the start character, the digits and the stop character.
TEST(PrinterStreamTest, LabelBarCodesOfEveryGraphicsFamily) {
    const struct {
        int type;
        double narrow;  // one column
        double top;     // below the top of the bar code's line
        double height;
        long skipped;
    } cases[] = {
        {9, 1.2, 0, 29, 0}, {1, 1.2, 0, 29, 0},    {10, 1.2, 0, 29, 0},    {8, 1.2, 0, 29, 0},
        {2, 1.2, 0, 29, 0}, {7, 0.96, 0, 28.8, 0}, {11, 0.96, 0, 28.8, 0}, {3, 1.2, 1, 28, 0},
        {4, 1.2, 1, 28, 0}, {5, 1.2, 1, 28, 0},    {6, 1.2, 1, 28, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const Printout out = InterpretPrinterStream(c.type, test::LabelStream(c.type, "5551234"));
        EXPECT_EQ(out.skippedBytes, c.skipped);
        ASSERT_EQ(out.pages.size(), 1u);
        const Page& page = out.pages[0];
        EXPECT_DOUBLE_EQ(page.height, 22 * 12.0);
        EXPECT_EQ(page.LineText(3), "SPRINGFIELD  MA       01101");
        ASSERT_EQ(page.graphics.size(), 45u);  // 9 characters of 5 bars
        EXPECT_EQ(test::ReadCode39(page.graphics, c.narrow), "*5551234*");
        const PrinterVocabulary vocabulary(c.type);
        auto elite = vocabulary.Match(vocabulary.Bytes(print::PrinterString::PitchElite));
        const double pitch = elite ? elite->meaning->pitch.value_or(kPitchNormal) : kPitchNormal;
        double left = page.graphics[0].x;
        for (const GraphicsRect& bar : page.graphics) {
            left = std::min(left, bar.x);
            EXPECT_NEAR(bar.y, 3 * 12.0 + c.top, 1e-9);
            EXPECT_NEAR(bar.height, c.height, 1e-9);
        }
        EXPECT_NEAR(left, kLeftMargin + 4 * 72.0 / pitch, 1e-6);  // the margin of 4 blanks
    }
}

// After a bar code the lines go on 1/6 inch apart again (type 2's ESC "A" 8
// serves its own graphics row only).
TEST(PrinterStreamTest, LineSpacingAfterTheGraphicsRows) {
    for (int type : {2, 8, 9, 7, 6}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const print::PrinterStrings s = StringsOf(type);
        const std::string stream = print::PrintBarcode(s, type, "12", 0, 4) + "NEXT\r\nLAST\r\n";
        const Printout out = InterpretPrinterStream(type, stream);
        ASSERT_EQ(out.pages.size(), 1u);
        double nextY = -1, lastY = -1;
        for (const TextRun& run : out.pages[0].text) {
            if (run.text == "NEXT") nextY = run.y;
            if (run.text == "LAST") lastY = run.y;
        }
        ASSERT_GE(nextY, 0);
        EXPECT_GT(nextY, 27.0);  // below the rows of the bar code
        EXPECT_NEAR(lastY - nextY, 12.0, 1e-9);
    }
}

}  // namespace
}  // namespace kw::render
