/*
 * Pins the exact bytes of the CSV export from the inside out: first one stored field turned into a
 * cell (text, number, date or time), then cells joined into a row, then a table written as a whole
 * document. The tests call free functions and share no state.
 */
#include <gtest/gtest.h>

#include "tools/kwexport/CsvText.h"

namespace kw::kwexport {
namespace {

using base::DecimalReal;

// The zero bytes need the explicit length 5, since a string built from the bare literal would stop
// at JOH. The umlaut case splits its literals because B and E are hex digits and would be read
// into the escape before them.
TEST(CsvText, TextCellsAreTrimmedAndConvertedToUtf8) {
    struct Case {
        std::string stored, cell;
    } cases[] = {
        {"  SMITH     ", "SMITH"},
        {std::string("JOH\0\0", 5), "JOH"},
        {"CAF\x82", "CAF\xC3\xA9"},  // code page 437 e acute
        {"\x9A"
         "BER ALLES ",
         "\xC3\x9C"
         "BER ALLES"},  // U umlaut
        {"", ""},
        {"   ", ""},
        {"O'HARA, \"JR\"", "O'HARA, \"JR\""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextCell(c.stored), c.cell) << c.stored;
}

TEST(CsvText, NumbersArePlainDecimalsWithAPoint) {
    struct Case {
        const char* value;
        const char* cell;
    } cases[] = {
        {"1234.56", "1234.56"}, {"-12", "-12"},       {".5", "0.5"}, {"-.05", "-0.05"}, {"0", "0"},
        {"100", "100"},         {"999999", "999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberCell(DecimalReal::FromText(c.value)), c.cell) << c.value;
}

// Stored dates are month, day and two-digit year: 26 gives 2026 and 83 gives 1983. 022982 stays as
// stored because 1982 had no 29 February, whereas 1984 was a leap year.
TEST(CsvText, DatesAreIsoThroughTheCenturyWindowAndOthersKeptAsTheyStand) {
    struct Case {
        const char* stored;
        const char* cell;
    } cases[] = {
        {"122426", "2026-12-24"}, {"010183", "1983-01-01"}, {"123199", "1999-12-31"},
        {"022900", "2000-02-29"}, {"022984", "1984-02-29"}, {"      ", ""},
        {"022982", "022982"},     {"133026", "133026"},     {"00/00/", "00/00/"},
        {"000000", "000000"},     {"1224", "1224"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateCell(c.stored), c.cell) << c.stored;
    EXPECT_EQ(SplitDateCell("1224261430").date, "2026-12-24");
    EXPECT_EQ(TimeCell("1430"), "14:30");
    EXPECT_EQ(TimeCell("    "), "");
    EXPECT_EQ(TimeCell("9999"), "9999");
}

// A comma, a quote, a line feed or a carriage return calls for quotes, a space does not; a quote
// inside the cell is doubled.
TEST(CsvText, RowsQuoteOnlyWhatMustBeQuoted) {
    EXPECT_EQ(CsvRow({"a", "b c", ""}), "a,b c,\r\n");
    EXPECT_EQ(CsvRow({"O'HARA, \"JR\"", "x"}), "\"O'HARA, \"\"JR\"\"\",x\r\n");
    EXPECT_EQ(CsvRow({"two\nlines", "cr\r"}), "\"two\nlines\",\"cr\r\"\r\n");
}

TEST(CsvText, AnotherDelimiterIsQuotedWhereTheCommaIsNot) {
    struct Case {
        std::vector<std::string> cells;
        char delimiter;
        const char* row;
    } cases[] = {
        {{"a,b", "c"}, ';', "a,b;c\r\n"},
        {{"a;b", "c"}, ';', "\"a;b\";c\r\n"},
        {{"a\tb", "c,d"}, '\t', "\"a\tb\"\tc,d\r\n"},
        {{"say \"hi\"", ""}, '|', "\"say \"\"hi\"\"\"|\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvRow(c.cells, c.delimiter), c.row) << c.row;
}

TEST(CsvText, ADocumentIsItsHeaderAndRowsWithTheByteOrderMarkWhenAsked) {
    Table table{{"Code", "Name"},
                {{{CellKind::Text, "007"}, {CellKind::Text, "=A1"}},
                 {{CellKind::Text, "010"}, {CellKind::Text, "O'HARA; JR"}}}};
    EXPECT_EQ(CsvDocument(table, {}), "Code,Name\r\n007,=A1\r\n010,O'HARA; JR\r\n");
    // The mark has its own literal because the C of Code would otherwise extend the hex escape
    // before it.
    EXPECT_EQ(CsvDocument(table, {';', true}),
              "\xEF\xBB\xBF"
              "Code;Name\r\n007;=A1\r\n010;\"O'HARA; JR\"\r\n");
}

}  // namespace
}  // namespace kw::kwexport
