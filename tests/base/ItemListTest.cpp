/*
 * Checks the reader and the writer of comma-separated item lists, as kept in text files and in
 * fixed-length records. The reader moves through the data one item per call and converts each to
 * text, a number or an integer; after a call, LastPresent tells a missing item from an empty one.
 * WriteItems goes the other way and gives either a complete padded line or an error. The last test
 * joins the two, so a change to the quoting on one side has to be matched on the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ItemList.h"

namespace kw::base {
namespace {

using namespace std::string_literals;

// AtEnd must look past padding, line ends and NUL bytes before it answers, or the loop would
// collect an extra empty item from them. The reader's own count is checked against the items
// collected.
std::vector<std::string> ReadAll(std::string_view data) {
    ItemReader reader(data);
    std::vector<std::string> items;
    while (!reader.AtEnd()) items.push_back(reader.NextText());
    EXPECT_EQ(reader.ItemsRead(), static_cast<int>(items.size()));
    return items;
}

TEST(ItemReaderTest, SplitsItemsByTheTextInputRules) {
    // Data with a NUL carries the s suffix, because a std::string made from a plain literal would
    // end at the first zero byte.
    const struct {
        const char* name;
        std::string data;
        std::vector<std::string> items;
    } cases[] = {
        {"commas", "a,b,c", {"a", "b", "c"}},
        {"leading blanks skipped, trailing kept", "  a  ,   b ", {"a  ", "b "}},
        {"quotes hold commas", "\"Smith, John\",2", {"Smith, John", "2"}},
        {"quotes keep blanks", "\"  x  \" , y", {"  x  ", "y"}},
        {"after the closing quote up to the comma is dropped", "\"ab\"cd,e", {"ab", "e"}},
        {"unclosed quote runs to the end", "\"abc, def", {"abc, def"}},
        {"quoted item holds a line end", "\"a\r\nb\",c", {"a\r\nb", "c"}},
        {"empty items between commas", "1,,3", {"1", "", "3"}},
        {"blank item between commas", "1,  ,3", {"1", "", "3"}},
        {"empty quoted item", "\"\",x", {"", "x"}},
        {"CR LF ends a line", "a,b\r\nc,d\r\n", {"a", "b", "c", "d"}},
        {"LF alone", "a\nb\n", {"a", "b"}},
        {"CR alone", "a\rb\r", {"a", "b"}},
        {"NUL ends an item", "ab\0cd"s, {"ab", "cd"}},
        {"NUL padding after the items", "1,2\0\0\0\0"s, {"1", "2"}},
        {"blank lines between items", "a\r\n\r\n  \r\nb", {"a", "b"}},
        {"record padded with blanks",
         "4,\"N1\",\"N2\"\r\n" + std::string(50, ' '),
         {"4", "N1", "N2"}},
        {"trailing comma adds no item", "1,2,", {"1", "2"}},
        {"items cross lines", "1,2\r\n3", {"1", "2", "3"}},
        {"empty data", "", {}},
        {"only blanks and line ends", "  \r\n  \0"s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.data), c.items);
    }
}

// The comma after 12 is followed by just a line end and blanks, so the record holds two items, not
// three. Reads beyond them give "" or 0 and leave the count alone. As a stored 0 looks the same,
// LastPresent has to be asked after the read.
TEST(ItemReaderTest, MissingItemsReadAsEmptyAndAreNotCounted) {
    std::string record = " 7, 12 ,\r\n" + std::string(54, ' ');
    ItemReader reader(record);
    // Counting leaves the position unchanged: the next read still returns the first item.
    EXPECT_EQ(reader.CountItems(), 2);
    EXPECT_EQ(reader.NextText(), "7");
    EXPECT_TRUE(reader.LastPresent());
    EXPECT_EQ(reader.NextInteger(), 12);
    EXPECT_TRUE(reader.LastPresent());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.NextText(), "");
    EXPECT_FALSE(reader.LastPresent());
    EXPECT_TRUE(reader.NextNumber().IsZero());
    EXPECT_EQ(reader.NextInteger(), 0);
    EXPECT_FALSE(reader.LastPresent());
    EXPECT_EQ(reader.ItemsRead(), 2);
}

TEST(ItemReaderTest, TextFileShortOfItemsTellsHowManyItHolds) {
    // A file table meant to hold 140 items that ends after 9.
    std::string file = "\"CUST\",F,F,F,248,\"KWC1.MAS\",1\r\n\"TICK\",F\r\n";
    ItemReader reader = ItemReader::ForTextFile(file);
    int present = 0;
    for (int i = 0; i < 140; ++i) {
        reader.NextText();
        if (reader.LastPresent()) ++present;
    }
    // Seven items on the first line and two on the second; the other 131 reads find nothing and
    // are not counted.
    EXPECT_EQ(present, 9);
    EXPECT_EQ(reader.ItemsRead(), 9);
}

TEST(ItemReaderTest, TextFileEndsAtCtrlZ) {
    // The literal is in two pieces because \x takes in every hex digit that follows, and the c of
    // the next item would become part of the escape.
    std::string file =
        "a,b\r\n\x1A"
        "c,d";
    EXPECT_EQ(ItemReader::ForTextFile(file).CountItems(), 2);
    EXPECT_EQ(ItemReader(file).CountItems(), 4);  // a record has no end mark
}

// A text that is no number, such as abc, reads as 0 but still counts as present. NextInteger
// rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3, and it holds results within 16
// bits: 40000 becomes 32767.
TEST(ItemReaderTest, NumbersAndIntegers) {
    ItemReader reader(" 12.5, -.5,\"86\",abc,1234.56x, 2.5,-2.5,40000,-40000");
    EXPECT_EQ(reader.NextNumber(), DecimalReal::FromText("12.5"));
    EXPECT_EQ(reader.NextNumber(), DecimalReal::FromText("-.5"));
    EXPECT_EQ(reader.NextNumber(), DecimalReal::FromInt(86));
    EXPECT_TRUE(reader.NextNumber().IsZero());
    EXPECT_TRUE(reader.LastPresent());
    EXPECT_EQ(reader.NextNumber(), DecimalReal::FromText("1234.56"));
    EXPECT_EQ(reader.NextInteger(), 3);
    EXPECT_EQ(reader.NextInteger(), -3);
    EXPECT_EQ(reader.NextInteger(), 32767);
    EXPECT_EQ(reader.NextInteger(), -32768);
    EXPECT_TRUE(reader.AtEnd());
}

// Texts are quoted even when empty, and numbers are written without a leading blank. The length
// includes the CR LF: the first row takes 35 bytes and gets 5 blanks to reach 40. A length of 0
// means no padding and no limit.
TEST(WriteItemsTest, WritesQuotedTextsShortestNumbersAndPadding) {
    const struct {
        const char* name;
        std::vector<Item> items;
        std::size_t length;
        std::string bytes;
    } cases[] = {
        {"mixed, padded",
         {"GEN", "DRY CLEAN", DecimalReal::FromInt(86), "x", DecimalReal::FromText("-12"),
          DecimalReal::FromText(".5"), 7},
         40,
         "\"GEN\",\"DRY CLEAN\",86,\"x\",-12,.5,7\r\n" + std::string(5, ' ')},
        {"text file line", {"a, b", DecimalReal()}, 0, "\"a, b\",0\r\n"},
        {"empty text", {"", 0}, 0, "\"\",0\r\n"},
        {"exact fit", {"abc"}, 7, "\"abc\"\r\n"},
        {"no items", {}, 4, "\r\n  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto written = WriteItems(c.items, c.length);
        ASSERT_TRUE(written.ok()) << written.message();
        EXPECT_EQ(*written, c.bytes);
    }
}

TEST(WriteItemsTest, RefusesRatherThanCuts) {
    auto tooLong = WriteItems({"abcd"}, 7);  // "abcd" + CR LF needs 8
    EXPECT_FALSE(tooLong.ok());
    EXPECT_NE(tooLong.message().find("record length of 7"), std::string::npos);

    // With length 0 the inner quotes are the one reason left to refuse. The reader would end the
    // item at the first of them and return just "say ". The message counts items from 1.
    auto quote = WriteItems({"ok", "say \"hi\""}, 0);
    EXPECT_FALSE(quote.ok());
    EXPECT_NE(quote.message().find("item 2"), std::string::npos);
}

// The texts are those that depend on the quotes: outer blanks, a comma and an empty item. Both
// integer limits must come back unclamped, and the padding up to 128 must not read as a tenth
// item.
TEST(WriteItemsTest, RoundTripsThroughTheReader) {
    std::vector<Item> items = {"  lead",
                               "trail  ",
                               "with, comma",
                               "",
                               DecimalReal::FromText("-1234.56"),
                               DecimalReal::FromText(".02"),
                               DecimalReal(),
                               -32768,
                               32767};
    auto written = WriteItems(items, 128);
    ASSERT_TRUE(written.ok()) << written.message();
    ItemReader reader(*written);
    EXPECT_EQ(reader.CountItems(), 9);
    EXPECT_EQ(reader.NextText(), "  lead");
    EXPECT_EQ(reader.NextText(), "trail  ");
    EXPECT_EQ(reader.NextText(), "with, comma");
    EXPECT_EQ(reader.NextText(), "");
    EXPECT_TRUE(reader.LastPresent());
    EXPECT_EQ(reader.NextNumber(), DecimalReal::FromText("-1234.56"));
    EXPECT_EQ(reader.NextNumber(), DecimalReal::FromText(".02"));
    EXPECT_TRUE(reader.NextNumber().IsZero());
    EXPECT_EQ(reader.NextInteger(), -32768);
    EXPECT_EQ(reader.NextInteger(), 32767);
    EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace kw::base
