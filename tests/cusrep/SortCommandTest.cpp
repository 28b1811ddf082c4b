// The sort command of a report run, written out by hand from the choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cusrep/ReportRun.h"

namespace kw::cusrep {
namespace {

using namespace std::string_literals;

// One row of the table: ChoicesOf turns the keys and conditions into ReportChoices, and
// BuildSortCommand's result must equal the expected text byte for byte.
struct SortCase {
    std::string name;
    std::vector<std::string> sortKeys;
    std::vector<IncludeCondition> conditions;  // after the fixed status condition
    std::string expected;
};

ReportChoices ChoicesOf(const SortCase& c) {
    ReportChoices choices;
    choices.SortCount = static_cast<int>(c.sortKeys.size());
    // The choice arrays are filled from index 1, so key k goes to slot k + 1.
    for (size_t k = 0; k < c.sortKeys.size(); ++k) choices.SortChoice[k + 1] = c.sortKeys[k];
    // Slot 1 holds the fixed status condition, which appears in every expected command as
    // \R\1\1\A\E\O. The case's own conditions therefore start at slot 2 and the count is one more
    // than their number.
    choices.IncludeChoice[1] = {"17", "O"};
    choices.IncludeCount = 1 + static_cast<int>(c.conditions.size());
    for (size_t i = 0; i < c.conditions.size(); ++i) choices.IncludeChoice[i + 2] = c.conditions[i];
    return choices;
}

TEST(SortCommand, BuiltFromTheChoices) {
    // Raw strings keep each backslash as a literal separator. The file names and 248 here must
    // match the arguments passed in the loop below.
    const std::string head = R"(7\12\0\0\F:KWC1.DAT\F:TSC1.12\0\248\N\N\0)";
    // With fewer than four conditions, the fixed one included, the text ends in \0. Number bytes
    // need the s suffix or an explicit length, since a plain literal would stop at its first zero
    // byte: 500 is 43 50 00 00 in hex.
    const std::vector<SortCase> cases = {
        {"name then city, city BOS",
         {"2", "3"},
         {{"1", "BOS"}},
         head + R"(\12\45\A\A\102\15\A\A\0\N\R\1\1\A\E\O\R\102\15\A\E\BOS\0)"},
        {"code, only the fixed condition", {"1"}, {}, head + R"(\2\10\A\A\0\N\R\1\1\A\E\O\0)"},
        {"three keys: zip, branch, ytd sales",
         {"4", "6", "12"},
         {},
         head + R"(\119\9\A\A\142\2\A\A\187\4\A\H\0\N\R\1\1\A\E\O\0)"},
        {"four conditions end without the terminator",
         {"1"},
         {{"1", "BOS"}, {"3", "D"}, {"8", "R12"}},
         head + R"(\2\10\A\A\0\N\R\1\1\A\E\O\R\102\15\A\E\BOS\R\146\1\A\E\D\R\128\6\A\E\R12)"},
        {"ytd sales greater than 500 as its 4-byte number form",
         {"1"},
         {{"10", "500"}},
         head + R"(\2\10\A\A\0\N\R\1\1\A\E\O\R\187\4\H\G\)" + "\x43\x50\x00\x00"s + R"(\0)"},
        {"ytd sales less than 1234.56, and an empty value passed as it stands",
         {"1"},
         {{"11", "1234.56"}, {"9", ""}},
         head + R"(\2\10\A\A\0\N\R\1\1\A\E\O\R\187\4\H\L\)" + "\x44\x12\x34\x56"s +
             R"(\R\155\15\A\E\\0)"},
        {"ytd sales greater than 0: four zero bytes",
         {"1"},
         {{"10", "0"}},
         head + R"(\2\10\A\A\0\N\R\1\1\A\E\O\R\187\4\H\G\)" + std::string(4, '\0') + R"(\0)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildSortCommand(ChoicesOf(c), "F:KWC1.DAT", 248, "F:TSC1.12", "12"), c.expected)
            << c.name;
    }
}

TEST(SortCommand, ResultFileNamedAfterTheDriveAndTheWorkstation) {
    // Only the drive prefix of the data file survives; the workstation becomes the extension.
    EXPECT_EQ(ResultFileName("F:CUST.DAT", "3"), "F:TSC1.3");
    EXPECT_EQ(ResultFileName("C:KWC1.DAT", "12"), "C:TSC1.12");
}

}  // namespace
}  // namespace kw::cusrep
