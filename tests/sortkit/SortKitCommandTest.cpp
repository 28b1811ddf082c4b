/*
 * Parses sort command texts with ParseSortCommand and checks the returned code and, for good
 * commands, the fields of the filled SortCommand. A text is glued together from a fixed head, a
 * list of keys, one option field and a list of conditions. The tests change one part at a time, so
 * a wrong result points at that part. They only parse: the file names in the texts are compared as
 * strings and no data files are set up.
 */
#include <gtest/gtest.h>

#include <string>

#include "sortkit/SortKitCommand.h"

namespace kw::sortkit {
namespace {

using namespace std::string_literals;

// Eleven fields, with the tag second, the input file fifth, the output file sixth and the record
// length eighth. It has no separator at its end, so whatever is appended must begin with one.
const std::string kHead = "7\\3\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\248\\N\\N\\0";

TEST(SortKitCommand, ReadsTheWorkstationThreeExample) {
    SortCommand c;
    // After the head comes one key (position 2, length 10, order A, type A), "0" to end the keys,
    // the option "N", one condition (R, position 1, length 1, type A, comparison E, value "O") and
    // "0" to end the conditions.
    ASSERT_EQ(ParseSortCommand(kHead + "\\2\\10\\A\\A\\0\\N\\R\\1\\1\\A\\E\\O\\0", c), kSortOk);
    EXPECT_EQ(c.Tag, "3");
    EXPECT_EQ(c.InputFile, "F:CUST.DAT");
    EXPECT_EQ(c.OutputFile, "F:TSC1.3");
    EXPECT_EQ(c.RecordLength, 248);
    ASSERT_EQ(c.Keys.size(), 1u);
    EXPECT_EQ(c.Keys[0].Position, 2);
    EXPECT_EQ(c.Keys[0].Length, 10);
    EXPECT_EQ(c.Keys[0].Type, 'A');
    ASSERT_EQ(c.Conditions.size(), 1u);
    EXPECT_EQ(c.Conditions[0].Position, 1);
    EXPECT_EQ(c.Conditions[0].Length, 1);
    EXPECT_EQ(c.Conditions[0].Comparison, 'E');
    EXPECT_EQ(c.Conditions[0].Value, "O");
}

TEST(SortKitCommand, TenKeysAndFourConditionsNeedNoTerminator) {
    std::string keys;
    for (int i = 1; i <= 10; ++i) keys += "\\" + std::to_string(i) + "\\1\\A\\A";
    // The s suffix covers the whole joined literal and keeps the two zero bytes at its end. As a
    // plain C string the text would stop before them and the last value would be two bytes short.
    std::string conditions =
        "\\N\\R\\1\\1\\A\\E\\O\\R\\134\\2\\A\\E\\A \\R\\138\\2\\A\\E\\ 1"
        "\\R\\187\\4\\H\\G\\"
        "\x43\x50\x00\x00"s;
    SortCommand c;
    ASSERT_EQ(ParseSortCommand(kHead + keys + conditions, c), kSortOk);
    EXPECT_EQ(c.Keys.size(), 10u);
    EXPECT_EQ(c.Keys[9].Position, 10);
    ASSERT_EQ(c.Conditions.size(), 4u);
    EXPECT_EQ(c.Conditions[1].Value, "A ");
    EXPECT_EQ(c.Conditions[2].Value, " 1");
    EXPECT_EQ(c.Conditions[3].Value, "\x43\x50\x00\x00"s);
    EXPECT_EQ(c.Conditions[3].Comparison, 'G');

    // A terminator after the tenth key or the fourth condition is a field too many.
    EXPECT_EQ(ParseSortCommand(kHead + keys + "\\0" + conditions, c), kSortBadCommand);
    EXPECT_EQ(ParseSortCommand(kHead + keys + conditions + "\\0", c), kSortBadCommand);
}

// Binary values travel as the field's own bytes: zero bytes and a "\" byte
// inside them are value bytes, not ends of fields.
TEST(SortKitCommand, BinaryValuesKeepZeroAndBackslashBytes) {
    struct Case {
        std::string value;
    } cases[] = {
        {"\x43\x50\x00\x00"s},  // 500
        {"\x44\x10\x00\x50"s},  // 1000.5
        {"\x5C\x12\x34\x56"s},  // exponent byte equal to "\"
        {"\x00\x00\x00\x00"s},  // 0
    };
    for (const Case& k : cases) {
        SortCommand c;
        // The length 4 tells the parser how many bytes to take. A second condition follows the
        // binary one, so taking too few or too many bytes would also spoil the fields after it,
        // not just this value.
        std::string text = kHead + "\\0\\N\\R\\187\\4\\H\\L\\" + k.value + "\\R\\1\\1\\A\\E\\O\\0";
        ASSERT_EQ(ParseSortCommand(text, c), kSortOk);
        ASSERT_EQ(c.Conditions.size(), 2u);
        EXPECT_EQ(c.Conditions[0].Value, k.value);
        EXPECT_EQ(c.Conditions[1].Value, "O");
    }
}

TEST(SortKitCommand, RefusesBadCommands) {
    // A correct ending, so in the cases that alter the head only the altered field can cause the
    // refusal.
    const std::string tail = "\\2\\10\\A\\A\\0\\N\\R\\1\\1\\A\\E\\O\\0";
    // Limits are crossed by as little as possible: a key at 240 of length 10 ends at byte 249 of a
    // 248-byte record, and values of 100 and 36 bytes make 136. Two separators side by side form
    // an empty value, which has its own code, kSortEmptyValue, apart from the general
    // kSortBadCommand.
    struct Case {
        const char* what;
        std::string text;
        SortKitError error;
    } cases[] = {
        {"empty text", "", kSortBadCommand},
        {"another function", "6" + kHead.substr(1) + tail, kSortBadCommand},
        {"no tag", "7\\\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\248\\N\\N\\0" + tail, kSortBadCommand},
        {"record length not a number", "7\\3\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\24x\\N\\N\\0" + tail,
         kSortBadCommand},
        {"record length 0", "7\\3\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\0\\N\\N\\0" + tail,
         kSortBadCommand},
        {"option not N", "7\\3\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\248\\Y\\N\\0" + tail,
         kSortBadCommand},
        {"descending key", kHead + "\\2\\10\\D\\A\\0\\N\\0", kSortBadCommand},
        {"key type X", kHead + "\\2\\10\\A\\X\\0\\N\\0", kSortBadCommand},
        {"key beyond the record", kHead + "\\240\\10\\A\\A\\0\\N\\0", kSortBadCommand},
        {"key length 0", kHead + "\\2\\0\\A\\A\\0\\N\\0", kSortBadCommand},
        {"eleven keys",
         kHead +
             [] {
                 std::string k;
                 // No "0" follows the keys, since a tenth key needs none; the eleventh then stands
                 // where the option "N" belongs.
                 for (int i = 1; i <= 11; ++i) k += "\\" + std::to_string(i) + "\\1\\A\\A";
                 return k;
             }() +
             "\\N\\0",
         kSortBadCommand},
        {"option before conditions missing", kHead + "\\2\\10\\A\\A\\0\\R\\1\\1\\A\\E\\O\\0",
         kSortBadCommand},
        {"condition not R", kHead + "\\2\\10\\A\\A\\0\\N\\S\\1\\1\\A\\E\\O\\0", kSortBadCommand},
        {"comparison X", kHead + "\\2\\10\\A\\A\\0\\N\\R\\1\\1\\A\\X\\O\\0", kSortBadCommand},
        {"five conditions",
         kHead + "\\2\\10\\A\\A\\0\\N" +
             [] {
                 std::string c;
                 // Four conditions are complete without a terminator, so the fifth "R" is already
                 // a field too many.
                 for (int i = 0; i < 5; ++i) c += "\\R\\1\\1\\A\\E\\O";
                 return c;
             }(),
         kSortBadCommand},
        {"no terminator after fewer conditions", kHead + "\\2\\10\\A\\A\\0\\N\\R\\1\\1\\A\\E\\O",
         kSortBadCommand},
        {"trailing separator", kHead + tail + "\\", kSortBadCommand},
        {"binary value cut short", kHead + "\\0\\N\\R\\187\\4\\H\\G\\\x43\x50", kSortBadCommand},
        {"binary value too long", kHead + "\\0\\N\\R\\187\\4\\H\\G\\\x43\x50\x00\x00\x01\\0"s,
         kSortBadCommand},
        {"empty value", kHead + "\\2\\10\\A\\A\\0\\N\\R\\1\\1\\A\\E\\O\\R\\102\\15\\A\\E\\\\0",
         kSortEmptyValue},
        {"empty value at the end", kHead + "\\2\\10\\A\\A\\0\\N\\R\\102\\15\\A\\E\\",
         kSortEmptyValue},
        {"empty binary value", kHead + "\\0\\N\\R\\187\\4\\H\\G\\", kSortEmptyValue},
        {"value of 161 bytes", kHead + "\\0\\N\\R\\102\\15\\A\\E\\" + std::string(161, 'B') + "\\0",
         kSortValuesTooLong},
        {"values of 136 bytes in all",
         kHead + "\\0\\N\\R\\102\\15\\A\\E\\" + std::string(100, 'B') + "\\R\\12\\30\\A\\E\\" +
             std::string(36, 'S') + "\\0",
         kSortValuesTooLong},
    };
    for (const Case& k : cases) {
        SortCommand c;
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the text in
        // what tells which one failed.
        EXPECT_EQ(ParseSortCommand(k.text, c), k.error) << k.what;
    }
}

TEST(SortKitCommand, AcceptsValuesOf135BytesInAllAndNoKeysOrConditions) {
    SortCommand c;
    // 100 and 35 bytes make exactly 135, the largest total accepted; one byte more is refused in
    // the test above.
    EXPECT_EQ(ParseSortCommand(kHead + "\\0\\N\\R\\102\\15\\A\\E\\" + std::string(100, 'B') +
                                   "\\R\\12\\30\\A\\E\\" + std::string(35, 'S') + "\\0",
                               c),
              kSortOk);
    // The first "0" ends an empty key list and the second an empty condition list; the option "N"
    // between them is still required.
    EXPECT_EQ(ParseSortCommand(kHead + "\\0\\N\\0", c), kSortOk);
    EXPECT_TRUE(c.Keys.empty());
    // c still held two conditions from the parse before, so this also shows that a new parse drops
    // the old ones.
    EXPECT_TRUE(c.Conditions.empty());
}

}  // namespace
}  // namespace kw::sortkit
