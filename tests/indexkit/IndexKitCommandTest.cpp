// The fields of the kit's command strings.
#include <gtest/gtest.h>

#include "indexkit/IndexKitCommand.h"

namespace kw::indexkit {
namespace {

TEST(IndexKitCommand, WellFormedCommands) {
    // One object takes all the parses in turn, so each must replace what an earlier command left
    // in the fields checked after it.
    IndexCommand c;
    ASSERT_TRUE(ParseIndexCommand("Y\\2", c));
    EXPECT_EQ(c.mode, 2);

    ASSERT_TRUE(ParseIndexCommand("C\\F:Kwc3.Idx\\22\\1\\A\\2", c));
    EXPECT_EQ(c.letter, 'C');
    EXPECT_EQ(c.path, "F:Kwc3.Idx");
    EXPECT_EQ(c.keyLength, 22);
    EXPECT_EQ(c.keyNumbers, 1);
    EXPECT_EQ(c.keyType, 'A');
    EXPECT_EQ(c.fileNo, 2);

    // This form takes a single key, so everything after the file number belongs to it, backslashes
    // included. 65535 and 20 are the highest record and file number accepted; 65536 and 21 are
    // refused in the test below.
    ASSERT_TRUE(ParseIndexCommand("A\\1\\65535\\20\\KEY\\WITH\\SLASH", c));
    EXPECT_EQ(c.keyNo, 1);
    EXPECT_EQ(c.recordNo, 65535u);
    EXPECT_EQ(c.fileNo, 20);
    ASSERT_EQ(c.keys.size(), 1u);
    EXPECT_EQ(c.keys[0], "KEY\\WITH\\SLASH");

    // A separator with nothing after it gives one empty key, not an empty list.
    ASSERT_TRUE(ParseIndexCommand("S\\2\\1\\", c));
    EXPECT_EQ(c.keys, std::vector<std::string_view>{""});

    // Here each backslash after the file number starts another key, so the one at the end adds an
    // empty third key.
    ASSERT_TRUE(ParseIndexCommand("I\\3\\K1\\K2\\", c));
    EXPECT_EQ(c.fileNo, 3);
    EXPECT_EQ(c.keys, (std::vector<std::string_view>{"K1", "K2", ""}));

    // Without a separator after the file number there are no keys at all, and the three of the
    // previous parse must be gone.
    ASSERT_TRUE(ParseIndexCommand("I\\3", c));
    EXPECT_TRUE(c.keys.empty());

    // The Y or N field decides pushFree; the keys after the file number are split as for an
    // insert.
    ASSERT_TRUE(ParseIndexCommand("D\\17\\Y\\4\\K1\\K2", c));
    EXPECT_EQ(c.recordNo, 17u);
    EXPECT_TRUE(c.pushFree);
    EXPECT_EQ(c.fileNo, 4);
    EXPECT_EQ(c.keys, (std::vector<std::string_view>{"K1", "K2"}));

    ASSERT_TRUE(ParseIndexCommand("D\\17\\N\\4\\K1", c));
    EXPECT_FALSE(c.pushFree);
}

TEST(IndexKitCommand, MalformedCommandsAreRefused) {
    // Many entries go one step past a limit, such as file number 0 or 21, key length 0 or 121 and
    // record 65536. Others break the form: a field too many or too few, an empty number, a sign or
    // a space before the digits, or a Y that is not exactly one capital letter.
    const char* bad[] = {"",
                         "Q\\1",
                         "YY\\2",
                         "Y",
                         "Y\\5",
                         "Y\\-1",
                         "Y\\ 2",
                         "O\\F:A.IDX",
                         "O\\\\1",
                         "O\\F:A.IDX\\0",
                         "O\\F:A.IDX\\21",
                         "O\\F:A.IDX\\1\\2",
                         "C\\F:A.IDX\\0\\1\\A\\1",
                         "C\\F:A.IDX\\121\\1\\A\\1",
                         "C\\F:A.IDX\\10\\0\\A\\1",
                         "C\\F:A.IDX\\10\\255\\A\\1",
                         "C\\F:A.IDX\\10\\1\\X\\1",
                         "C\\F:A.IDX\\10\\1\\AI\\1",
                         "K",
                         "K\\x",
                         "F\\1",
                         "F\\0\\1",
                         "F\\1\\1\\1",
                         "A\\1\\1\\1",
                         "A\\1\\\\1\\K",
                         "A\\1\\99999999999\\1\\K",
                         "A\\1\\65536\\1\\K",
                         "D\\65536\\N\\1\\K",
                         "G\\1\\1",
                         "S\\256\\1\\K",
                         "I",
                         "I\\\\K",
                         "D\\0\\Y\\1\\K",
                         "D\\1\\y\\1\\K",
                         "D\\1\\YES\\1\\K",
                         "D\\1\\Y\\0\\K",
                         "F\\+1\\1"};
    for (const char* text : bad) {
        // A new object for each text, so no refusal can depend on an earlier one.
        IndexCommand c;
        EXPECT_FALSE(ParseIndexCommand(text, c)) << text;
    }
}

}  // namespace
}  // namespace kw::indexkit
