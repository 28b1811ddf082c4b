/*
 * Runs OptionNumber over a table of option texts, each with its lowest and highest allowed number.
 * A row expects either the parsed number or a refusal, whose whole message is rebuilt from the row
 * and compared.
 */
#include <gtest/gtest.h>

#include "base/CommandLine.h"

namespace kw::base {
namespace {

// A whole number of its range, or a refusal naming the option and the value.
TEST(OptionNumber, TakesOnlyAWholeNumberOfItsRange) {
    // No row has a low bound under 0, so -1 cannot clash with an accepted number. "032766" is
    // refused for its leading zero although 32766 is in range, and the twenty nines overflow even
    // a 64-bit long.
    const struct {
        const char* text;
        long low, high;
        long value;  // -1: refused
    } cases[] = {
        {"400", 1, 32766, 400},
        {"1", 1, 32766, 1},
        {"32766", 1, 32766, 32766},
        {"032766", 1, 32766, -1},
        {"32767", 1, 32766, -1},
        {"0", 1, 32766, -1},
        {"0", 0, 9, 0},
        {"abc", 1, 32766, -1},
        {"12x", 1, 32766, -1},
        {"", 1, 32766, -1},
        {"-4", 0, 100, -1},
        {"+4", 0, 100, -1},
        {" 4", 0, 100, -1},
        {"4 ", 0, 100, -1},
        {"1e3", 0, 5000, -1},
        {"2.0", 0, 100, -1},
        {"99999999999999999999", 0, 2147483647, -1},
        {"2147483647", 0, 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        auto got = OptionNumber("--customers", c.text, c.low, c.high);
        if (c.value < 0) {
            ASSERT_FALSE(got.ok()) << c.text;
            EXPECT_EQ(got.message(), "--customers: \"" + std::string(c.text) +
                                         "\" is not a whole number from " + std::to_string(c.low) +
                                         " to " + std::to_string(c.high));
        } else {
            // The assertion leaves the test on a refusal, so *got below is read only when a number
            // is there.
            ASSERT_TRUE(got.ok()) << c.text << ": " << got.message();
            EXPECT_EQ(*got, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace kw::base
