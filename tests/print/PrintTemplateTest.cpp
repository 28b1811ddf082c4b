/*
 * Checks FormatTemplate, which fills the fields of a print template with values from left to right
 * and copies the other characters. Number fields are made of # with optional commas, a point and a
 * leading $$, text fields are a pair of backslashes or a single !, and an underscore makes the
 * next character literal. Most tests are tables of template, values and exact expected output, so
 * widths and blanks count as much as the digits. The later tables apply the same rules to whole
 * report and statement lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/PrintTemplate.h"

namespace kw::print {
namespace {

using base::DecimalReal;

// Decimal values are built from text to stay exact. As a binary double, 1.005 lies slightly below
// that value and would round to 1.00 instead of 1.01.
PrintValue N(const char* text) { return DecimalReal::FromText(text); }
std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The name appears only in failure messages; an empty value list is a valid case.
struct Case {
    const char* name;
    std::string tmpl;
    std::vector<PrintValue> values;
    std::string expected;
};

void Check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        // Names the failing row, as all rows share one EXPECT line. A mismatch does not stop the
        // rows after it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatTemplate(c.tmpl, c.values), c.expected);
    }
}

// Every character of a number field counts toward its width, including commas, the point and both
// dollar signs, and the minus sign needs a position too. A value that is too wide is printed whole
// behind a %, never cut: 999.995 rounds to 1000.00, seven characters for a field of six. The zero
// before the point is dropped when there is no room, so -.5 in "#.##" prints as -.50. A floating
// dollar sign stands directly before the digits, with the minus sign in front of it.
TEST(PrintTemplateTest, NumberFields) {
    Check({
        {"rounds half away from zero", "###.##", {N("1.005")}, "  1.01"},
        {"negative sign takes a position", "###.##", {N("-1.5")}, " -1.50"},
        {"too wide: whole, with %", "###.##", {N("12345.6")}, "%12345.60"},
        {"minus sign makes it too wide", "###.##", {N("-123.45")}, "%-123.45"},
        {"rounding makes it too wide", "###.##", {N("999.995")}, "%1000.00"},
        {"zero whole part printed", "###.##", {N(".5")}, "  0.50"},
        {"zero", "###.##", {N("0")}, "  0.00"},
        {"negative rounding to zero has no sign", "###.##", {N("-.004")}, "  0.00"},
        {"no room for the zero", ".##", {N(".5")}, ".50"},
        {"no room for zero with sign", "#.##", {N("-.5")}, "-.50"},
        {"whole numbers round", "########", {N("1234.5")}, "    1235"},
        {"point with no decimals", "###.", {N("12.5")}, " 13."},
        {"exact fit", "###", {N("999")}, "999"},
        {"thousands", "#,###,###", {N("1234")}, "    1,234"},
        {"thousands, full", "#,###,###", {N("1234567")}, "1,234,567"},
        {"thousands, small", "#,###,###", {N("12")}, "       12"},
        {"thousands, too wide", "#,###", {N("123456")}, "%123,456"},
        {"dollar", "$$#,###.##", {N("1234.5")}, " $1,234.50"},
        {"dollar, small", "$$#,###.##", {N("5")}, "     $5.00"},
        {"dollar, negative", "$$#,###.##", {N("-12.5")}, "   -$12.50"},
        {"dollar, exact fit", "$$#,###.##", {N("12345.67")}, "$12,345.67"},
        {"dollar, too wide", "$$#,###.##", {N("123456")}, "%$123,456.00"},
        {"text value read by its numeric value", "##.#", {"  12.34x"}, "12.3"},
        {"integer value", "Page:###", {7}, "Page:  7"},
    });
}

TEST(PrintTemplateTest, TextFieldsAndLiterals) {
    Check({
        {"long text cut", "\\   \\", {"abcdefg"}, "abcde"},
        {"short text padded", "\\   \\", {"ab"}, "ab   "},
        {"empty pair is two wide", "Type:\\\\|", {"C"}, "Type:C |"},
        {"one character", "!", {"Yes"}, "Y"},
        {"one character of empty", "[!]", {""}, "[ ]"},
        {"number in a text field", "\\  \\", {N("-12.5")}, "-12."},
        {"escaped digit position", "_#", {}, "#"},
        {"escape then field", "_###", {5}, "# 5"},
        {"escaped percent after a field", "##.##_%", {N("1.5")}, " 1.50%"},
        {"escaped underscore", "a__b", {}, "a_b"},
        {"trailing underscore", "ab_", {}, "ab_"},
        {"lone backslash", "C:\\DATA", {}, "C:\\DATA"},
        {"single dollar is literal", "$###", {5}, "$  5"},
        {"comma after a field is literal", "###, ok", {5}, "  5, ok"},
        {"point not before a digit is literal", "End.", {}, "End."},
    });
}

// When values remain at the end of the template, it starts again with nothing in between, hence
// "endA=". When the values run out, output stops just before the next field, so the literal text
// up to that field is still printed. A template without fields cannot use up any value and is
// printed once, or the reuse would never end.
TEST(PrintTemplateTest, ValuesBeyondTheFieldsReuseTheTemplate) {
    Check({
        {"reuse", "[##]", {1, 2, 3}, "[ 1][ 2][ 3]"},
        {"stops before the next unused field", "A=## B=## end", {5}, "A= 5 B="},
        {"reuse, then stop at the next field", "A=## B=## end", {1, 2, 3}, "A= 1 B= 2 endA= 3 B="},
        {"no values: text up to the first field", "Total:###.##", {}, "Total:"},
        {"template used twice", "\\    \\  ", {"abc", "defghijk"}, "abc     defghi  "},
        {"no fields: printed once", "*  *  *", {1, 2}, "*  *  *"},
    });
}

TEST(PrintTemplateTest, ReportTemplates) {
    // Has five fields. A test passing a sixth value would start the template over and print a
    // second line's worth of text.
    const std::string detail2 =
        "             Rep:\\\\    Route:\\    \\         Branch:\\\\   Ptd Pieces:#,###,###   Ytd "
        "Pieces:#,###,###";
    const std::string detail1 =
        "            Type:\\\\    Class:\\\\  Release:\\\\    Tax:\\\\   Ptd Sales :######.##   "
        "Ytd "
        "Sales :######.##   Lst Payment:\\       \\";
    // The expected lines keep the blanks that pad each field, since the columns of a report line
    // up only through them. For example, 1234 in "#,###,###" takes nine positions, four of them
    // blank, and "###,###,###" turns the same value into six blanks and 1,234.
    Check({
        {"detail 2",
         detail2,
         {"12", "R1", "3", 1234, 1234567},
         "             Rep:12    Route:R1             Branch:3    Ptd Pieces:    1,234   Ytd "
         "Pieces:1,234,567"},
        {"detail 1",
         detail1,
         {"A", "NW", "P", "0", N("1234.5"), N("-.25"), "01/15/96"},
         "            Type:A     Class:NW  Release:P     Tax:0    Ptd Sales :  1234.50   Ytd "
         "Sales :    -0.25   Lst Payment:01/15/96 "},
        {"customers counted",
         "CUSTOMERS COUNTED          ###,###,###       CUSTOMER",
         {1234},
         "CUSTOMERS COUNTED                1,234       CUSTOMER"},
        {"sales total and average",
         "        Total Ptd Sales:###,###,###.##     ###,###.##",
         {N("123456.789"), N("1234.5")},
         "        Total Ptd Sales:    123,456.79       1,234.50"},
        {"telephone on a card", "\\ \\-\\     \\", {"555", "1234   "}, "555-1234   "},
        {"telephone key, escaped dash", "\\ \\_-\\     \\", {"555", "1234567"}, "555-1234567"},
        {"name key", "\\     \\ \\ \\", {"SMITHJO", "HN "}, "SMITHJO HN "},
        {"ticket closing line",
         "\\                    \\                           << ######  #######.## >> ",
         {"** TOTAL PICK-UPS **", 12, N("345.6")},
         "** TOTAL PICK-UPS **  " + Blanks(27) + "<<     12  " + "    345.60 >> "},
        {"pieces total and average",
         "       Total Ptd Pieces:##,###,###,###       ########",
         {1234567, N("1234.5")},
         "       Total Ptd Pieces:     1,234,567           1235"},
    });
    // Fields that fit keep every column of the template.
    EXPECT_EQ(FormatTemplate(detail2, {"12", "R1", "3", 1, 2}).size(), detail2.size());
    // Holds only while each value fits: a % overflow makes the line longer and moves everything to
    // its right.
    EXPECT_EQ(FormatTemplate(detail1, {"A", "B", "C", "D", 1, 2, "E"}).size(), detail1.size());
}

TEST(PrintTemplateTest, StatementTemplates) {
    // Widths add up to 75: fields of 10, 10, 10, 10 and 12 with 2, 4, 3, 5, 5 and 4 blanks around
    // them.
    const std::string totals =
        "  ###,###.##    ###,###.##   ###,###.##     ###,###.##     $$###,###.##    ";
    std::string line =
        FormatTemplate(totals, {N("100"), N("-25.5"), N("1.5"), N("1234.56"), N("1310.56")});
    EXPECT_EQ(line.size(), 75u);
    // Number fields from columns 3, 17, 30, 45 and 60.
    EXPECT_EQ(line.substr(2, 10), "    100.00");
    // substr counts from 0, so column 17 is offset 16.
    EXPECT_EQ(line.substr(16, 10), "    -25.50");
    EXPECT_EQ(line.substr(29, 10), "      1.50");
    EXPECT_EQ(line.substr(44, 10), "  1,234.56");
    // The $$ adds two positions to "###,###.##", so the field is 12 wide; $1,310.56 takes nine of
    // them and leaves three blanks.
    EXPECT_EQ(line.substr(59, 12), "   $1,310.56");
    EXPECT_EQ(line.substr(71), "    ");

    // The address field is 33 blanks plus two backslashes, 35 wide. The second text field is 14
    // wide and touches the $$ field, so its closing backslash also marks where the amount begins.
    const std::string address = "    \\" + Blanks(33) + "\\      \\            \\$$###,###.##";
    // The 11 characters of the street are padded by 24 to 35, and -$45.50 is padded by five to 12.
    EXPECT_EQ(FormatTemplate(address, {"123 Main St", "5551234-B 1", N("-45.5")}),
              "    123 Main St" + Blanks(24) + "      5551234-B 1   " + "     -$45.50");

    // Dates arrive in full and are cut by the five-wide first field, so 01/15/96 prints as 01/15.
    // The numbers in the entry case are already right-aligned text, because a text field pads on
    // the right. In the rates, _% keeps the percent sign literal directly after the digits.
    Check({
        {"entry",
         "\\   \\ \\      \\ \\      \\ \\  \\#####.##",
         {"01/15/96", "   12345", "SHIRTS", "   3", N("12.5")},
         "01/15    12345 SHIRTS      3   12.50"},
        {"payment",
         "\\   \\ \\                 \\ ###,###.##",
         {"02/01/96", "Payment-Thank You", N("-25")},
         "02/01 Payment-Thank You       -25.00"},
        {"rates",
         Blanks(26) + "##.##_%" + Blanks(26) + "##.##_%",
         {N("18"), N("1.5")},
         Blanks(26) + "18.00%" + Blanks(26) + " 1.50%"},
        {"finance charge notice", " $$#,###.##", {N("3.75")}, "      $3.75"},
    });
}

}  // namespace
}  // namespace kw::print
