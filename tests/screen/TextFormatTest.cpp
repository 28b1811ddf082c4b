/*
 * Checks the text helpers that format decimals, pad to a width and centre, each from a table of
 * cases. The helpers change their arguments in place, so the loops pass copies and then check the
 * text together with what became of the width, the mode or the value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/TextFormat.h"

namespace kw::screen {
namespace {

using base::DecimalReal;

TEST(FormatDecimalTest, RoundsAndFormats) {
    // width counts the places before the point, sign included, and the point and decimals come on
    // top: width 5 with 2 decimals gives 8 characters. A number that needs more places is never
    // cut; it raises width instead, as 9.995 does when it rounds to 10.00 and turns 1 into 2.
    struct Case {
        const char* value;
        int width, decimals;
        const char* text;
        int widthAfter;
    };
    const std::vector<Case> cases = {
        {"1.236", 5, 2, "    1.24", 5},
        {"7", 3, 2, "  7.00", 3},
        {".7", 1, 0, "1", 1},
        {"1.234", 5, 2, "    1.23", 5},
        {"1.235", 5, 2, "    1.24", 5},  // an exact half goes away from zero
        {"-1.235", 5, 2, "   -1.24", 5},
        {"-1.236", 5, 2, "   -1.24", 5},
        {"-2.5", 3, 0, " -3", 3},
        {"2.4", 3, 0, "  2", 3},
        {".5", 3, 2, "  0.50", 3},  // no digit before the point
        {"0", 4, 2, "   0.00", 4},
        {"12.5", 4, 2, "  12.50", 4},
        {"9.995", 1, 2, "10.00", 2},  // the carry widens the field
        {"12345.6", 3, 1, "12345.6", 5},
        {"123456", 2, 0, "123456", 6},
        {"-123456", 2, 1, "-123456.0", 7},
    };
    for (const auto& c : cases) {
        DecimalReal value = DecimalReal::FromText(c.value);
        // Old content shows that the text is replaced, not appended to.
        std::string text = "old";
        int width = c.width;
        FormatDecimal(text, width, c.decimals, value);
        EXPECT_EQ(text, c.text) << c.value << " w" << c.width << " d" << c.decimals;
        EXPECT_EQ(width, c.widthAfter) << c.value;
        // The value becomes the number the text stands for.
        EXPECT_EQ(value.ToText(), DecimalReal::FromText(c.text).ToText()) << c.value;
    }
}

TEST(PadTest, LeftAndRightJustify) {
    // Mode 1 pads the text, mode 2 does the same but turns an empty or zero text into "0", and the
    // other modes here ignore the text and pad number.
    struct Case {
        int mode, width;
        long number;
        const char* text;
        const char* left;
        const char* right;
    };
    const std::vector<Case> cases = {
        {1, 5, 0, "AB", "AB   ", "   AB"},
        {1, 5, 0, "  AB", "AB   ", "   AB"},  // leading blanks go first
        {1, 3, 0, "ABCDE", "ABC", "CDE"},     // cut to the width
        {1, 4, 0, "", "    ", "    "},
        {2, 4, 0, "", "0   ", "   0"},  // a zero value becomes "0"
        {2, 4, 0, " 0.00", "0   ", "   0"},
        {2, 4, 0, "12", "12  ", "  12"},
        {0, 5, 42, "ignored", "42   ", "   42"},  // other modes take the number
        {3, 4, -7, "", "-7  ", "  -7"},
        {1, 0, 0, "AB", "", ""},
    };
    for (const auto& c : cases) {
        int mode = c.mode;
        std::string text = c.text;
        PadLeft(mode, c.width, c.number, text);
        EXPECT_EQ(text, c.left) << "mode " << c.mode << " '" << c.text << "'";
        EXPECT_EQ(mode, c.mode == 2 ? 1 : c.mode);

        // PadLeft has turned mode 2 into 1 and changed the text. Without this reset PadRight would
        // run in mode 1, and an empty text would give blanks instead of "0".
        mode = c.mode;
        text = c.text;
        PadRight(mode, c.width, c.number, text);
        EXPECT_EQ(text, c.right) << "mode " << c.mode << " '" << c.text << "'";
        EXPECT_EQ(mode, c.mode == 2 ? 1 : c.mode);
    }
}

TEST(CenterTextTest, CentresInTheWidth) {
    // An odd blank goes to the right: "abc" in 10 leaves 7 blanks, 3 before and 4 after.
    const std::vector<std::tuple<int, const char*, const char*>> cases = {
        {10, "abc", "   abc    "}, {10, "abcd", "   abcd   "},
        {6, "", "      "},         {3, "abc", "abc"},  // as long as the width: unchanged
        {3, "abcde", "abcde"},                         // longer: unchanged, never cut
    };
    for (const auto& [width, text, want] : cases) {
        std::string t = text;
        CenterText(width, t);
        EXPECT_EQ(t, want) << width << " '" << text << "'";
    }
}

}  // namespace
}  // namespace kw::screen
