// The command-line helpers every tool uses: option numbers of their range,
// and the getopt_long reader (the forms it accepts read alike, what it
// refuses is named).
#include <gtest/gtest.h>

#include "base/CommandLine.h"

namespace kw::base {
namespace {

// A whole number of its range, or a refusal naming the option and the value.
TEST(OptionNumber, TakesOnlyAWholeNumberOfItsRange) {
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
            ASSERT_TRUE(got.ok()) << c.text << ": " << got.message();
            EXPECT_EQ(*got, c.value) << c.text;
        }
    }
}

const std::vector<OptionSpec> kSpecs = {
    {"output", 'o', true}, {"json", 'j', false}, {"bom", 0, false}, {"count", 'n', true}};

std::string Shown(const ReadCommandLine& r) {
    std::string out;
    for (const auto& o : r.options) out += o.name + (o.value.empty() ? "" : "=" + o.value) + " ";
    out += "|";
    for (const auto& w : r.operands) out += " " + w;
    return out;
}

TEST(ReadOptions, EveryFormReadsAlike) {
    struct Case {
        std::vector<std::string> args;
        const char* read;
    } cases[] = {
        {{"--output", "a.csv", "x"}, "output=a.csv | x"},
        {{"--output=a.csv", "x"}, "output=a.csv | x"},
        {{"-o", "a.csv", "x"}, "output=a.csv | x"},
        {{"-oa.csv", "x"}, "output=a.csv | x"},
        {{"x", "-o", "a.csv"}, "output=a.csv | x"},
        {{"--out=a.csv", "x"}, "output=a.csv | x"},
        {{"-jn", "5"}, "json count=5 |"},
        {{"-jn5", "y"}, "json count=5 | y"},
        {{"--bom", "--json"}, "bom json |"},
        {{"--", "--json", "-o"}, "| --json -o"},
        {{"-o", "--", "x"}, "output=-- | x"},
        {{"-"}, "| -"},
        {{"-hV"}, "help version |"},
        {{}, "|"},
    };
    for (const Case& c : cases) {
        auto r = ReadOptions(c.args, kSpecs);
        ASSERT_TRUE(r.ok()) << c.read << ": " << r.message();
        EXPECT_EQ(Shown(*r), c.read);
    }
}

TEST(ReadOptions, RefusalsNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--output"}, "--output needs a value"},
        {{"-o"}, "-o needs a value"},
        {{"-jo"}, "-o needs a value"},
        {{"--colour"}, "unknown option \"--colour\""},
        {{"-q"}, "unknown option \"-q\""},
        {{"-jq"}, "unknown option \"-q\""},
        {{"--json=yes"}, "unknown option \"--json=yes\""},
        {{"--b"}, ""},  // --bom is the only long name beginning so: taken
    };
    for (const Case& c : cases) {
        auto r = ReadOptions(c.args, kSpecs);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(r.ok()) << c.args.front() << ": " << r.message();
            continue;
        }
        ASSERT_FALSE(r.ok()) << c.args.front();
        EXPECT_EQ(r.message(), c.message);
    }
}

TEST(ReadOptions, AnAmbiguousBeginningIsRefused) {
    auto r = ReadOptions({"--c"}, {{"count", 0, true}, {"colour", 0, false}});
    EXPECT_FALSE(r.ok());
}

}  // namespace
}  // namespace kw::base
