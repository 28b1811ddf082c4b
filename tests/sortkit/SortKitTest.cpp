/*
 * Runs SortKit on small data files in a temporary directory and checks the error code, the count
 * and the record numbers written to the result file. A test writes its records with WriteData,
 * passes a command text through Run and reads the outcome back with Result. The commands name
 * files on drive F:, which the fixture maps to the same directory that the helpers reach by real
 * path. Record numbers count from 1, so an expected list such as {4, 1, 3} gives places in the
 * data file in sorted order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/BlockFile.h"
#include "platform/DosFileSystem.h"
#include "sortkit/SortKit.h"
#include "support/TempDir.h"

namespace kw::sortkit {
namespace {

using namespace std::string_literals;
using platform::BlockFile;

// A 248-byte customer record with the given fields; everything else blank.
struct Field {
    // Counted from 1, as in the command texts.
    int position;
    std::string bytes;
};
// Lays the fields over a blank record in the order given, so a later field overwrites an earlier
// one where they overlap. A field has to end within the length: replace would make the string
// longer otherwise, and all records after it in the file would be shifted.
std::string Record(std::initializer_list<Field> fields, int length = 248) {
    std::string r(length, ' ');
    for (const Field& f : fields) r.replace(f.position - 1, f.bytes.size(), f.bytes);
    return r;
}
// The defaults give a record with sales of zero, type "C " and a blank cycle. The code has room
// for 10 bytes, 2 to 11; anything longer is overwritten by the name, which is laid down after it.
std::string Customer(const std::string& status, const std::string& code, const std::string& name,
                     const std::string& city, const std::string& ytdSales = "\0\0\0\0"s,
                     const std::string& type = "C ", const std::string& cycle = "  ") {
    return Record({{1, status},
                   {2, code},
                   {12, name},
                   {102, city},
                   {134, type},
                   {138, cycle},
                   {187, ytdSales}});
}

// 4-byte number forms: exponent byte, then six packed digits.
const std::string k0 = "\x00\x00\x00\x00"s;
// In these values the exponent byte less hex 40 gives the digits before the decimal point: 43 with
// 49 90 00 is .499 times 1000, or 499. The s suffix keeps the zero bytes in the string.
const std::string k499 = "\x43\x49\x90\x00"s;
const std::string k500 = "\x43\x50\x00\x00"s;
const std::string k750 = "\x43\x75\x00\x00"s;
// Differs from 1000.5 in the last byte only, 49 against 50, so a comparison that dropped the final
// digits would take the two for equal.
const std::string k1000_49 = "\x44\x10\x00\x49"s;
const std::string k1000_5 = "\x44\x10\x00\x50"s;
const std::string k2000 = "\x44\x20\x00\x00"s;
// Negative numbers: the sign in bit 7 of the exponent byte.
const std::string kMinus3 = "\xC1\x30\x00\x00"s;
const std::string kMinus5 = "\xC1\x50\x00\x00"s;
// Hex C2 is the sign bit plus 42, so two digits stand before the point: 31 50 00 reads as -31.5.
const std::string kMinus31_5 = "\xC2\x31\x50\x00"s;
const std::string kMinus1200 = "\xC4\x12\x00\x00"s;

// Googletest builds a new fixture for each test, so no test sees the files of another. Within one
// test the files stay, and runs in a loop meet the result of the run before.
class SortKitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs_ = std::make_unique<platform::DosFileSystem>(
            std::map<char, std::string>{{'F', dir_.Path()}}, dir_.Path());
    }

    // Joins the records without separators, so record n starts at (n - 1) times the record length.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void WriteData(const std::string& name, const std::vector<std::string>& records) {
        std::string bytes;
        for (const std::string& r : records) bytes += r;
        auto f = BlockFile::Open(dir_.File(name), BlockFile::Mode::Create);
        ASSERT_TRUE(f.ok());
        ASSERT_TRUE(f->WriteAt(0, bytes).ok());
    }

    // The record numbers of a result file.
    std::vector<unsigned> Result(const std::string& name) {
        auto f = BlockFile::Open(dir_.File(name), BlockFile::Mode::ReadOnly);
        EXPECT_TRUE(f.ok()) << name;
        if (!f.ok()) return {};
        std::string bytes(*f->Size(), '\0');
        f->ReadAt(0, bytes.data(), bytes.size());
        // An odd length is reported as a failure; the loop below still decodes the whole pairs and
        // leaves the last byte out.
        EXPECT_EQ(bytes.size() % 2, 0u);
        std::vector<unsigned> numbers;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // The low byte comes first: 01 FF is 65281. Without the casts to unsigned char, a byte
            // above 127 would be sign-extended where char is signed and would spoil the other
            // bits.
            numbers.push_back(static_cast<unsigned char>(bytes[i]) |
                              static_cast<unsigned char>(bytes[i + 1]) << 8);
        }
        return numbers;
    }

    // Both outputs are preset, so a call that failed to set one shows up as -1 or 12345 instead of
    // passing on a value left by an earlier call.
    void Run(const std::string& command, int& error, unsigned& count) {
        error = -1;
        count = 12345;
        SortKit(*fs_, command, error, count);
    }

    // CUST.DAT sorted by its Ytd Sales number (bytes 187-190, type "H") into
    // TSC1.3, with the given conditions text.
    void RunByYtdSales(const std::string& conditions, int& error, unsigned& count) {
        // The conditions text starts with its own separator and, below four conditions, brings the
        // closing "\0" with it; "\0" alone means no conditions.
        Run("7\\3\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\248\\N\\N\\0\\187\\4\\A\\H\\0\\N" + conditions,
            error, count);
    }

    // Declared before fs_, so it is destroyed after it and the directory outlasts the file system
    // object that refers to it.
    test::TempDir dir_;
    std::unique_ptr<platform::DosFileSystem> fs_;
};

TEST_F(SortKitTest, WorkstationThreeExampleKeepsOpenCustomersInCodeOrder) {
    WriteData("CUST.DAT", {Customer("O", "6175550123", "SMITH", "BOSTON"),
                           Customer("D", "1115550000", "GONE", "BOSTON"),
                           Customer("O", "ADAMSJOH", "ADAMS", "NEWTON"),
                           Customer("O", "2125550199", "JONES", "NEW YORK")});
    int error;
    unsigned count;
    Run("7\\3\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\248\\N\\N\\0\\2\\10\\A\\A\\0\\N\\R\\1\\1\\A\\E\\O\\0",
        error, count);
    EXPECT_EQ(error, kSortOk);
    EXPECT_EQ(count, 3u);
    // Record 2 has status D and drops out. The codes of the others are compared as bytes, digits
    // before letters: 2125550199 (record 4), 6175550123 (record 1), ADAMSJOH (record 3).
    EXPECT_EQ(Result("TSC1.3"), (std::vector<unsigned>{4, 1, 3}));
}

TEST_F(SortKitTest, NameThenCityWithCityBosSelectsBostonToo) {
    WriteData("CUST.DAT",
              {Customer("O", "1", "SMITH", "BOSTON"), Customer("O", "2", "ADAMS", "BOSTON"),
               Customer("O", "3", "ADAMS", "NEW YORK"), Customer("O", "4", "ADAMS", "BOS"),
               Customer("C", "5", "AARON", "BOSTON"), Customer("O", "6", "BAKER", "BOSWELL"),
               Customer("O", "7", "CLARK", "BO")});
    int error;
    unsigned count;
    // The city condition names a 15-byte field but gives a 3-byte value, and a field that begins
    // with the value passes: BOS, BOSTON and BOSWELL all do. Record 5 is in BOSTON too, but its
    // status C fails the first condition.
    Run("7\\12\\0\\0\\F:CUST.DAT\\F:TSC1.12\\0\\248\\N\\N\\0"
        "\\12\\45\\A\\A\\102\\15\\A\\A\\0"
        "\\N\\R\\1\\1\\A\\E\\O\\R\\102\\15\\A\\E\\BOS\\0",
        error, count);
    EXPECT_EQ(error, kSortOk);
    // ADAMS BOS before ADAMS BOSTON (city as second key), then BAKER, SMITH.
    // "BO" is shorter than the value and does not begin with it.
    EXPECT_EQ(Result("TSC1.12"), (std::vector<unsigned>{4, 2, 6, 1}));
    EXPECT_EQ(count, 4u);
}

TEST_F(SortKitTest, FourConditionsAllMustHold) {
    WriteData("CUST.DAT",
              {
                  Customer("O", "1", "A", "X", k750, "A ", " 1"),   // kept
                  Customer("O", "2", "B", "X", k750, "C ", " 1"),   // cash
                  Customer("O", "3", "C", "X", k750, "A ", " 2"),   // other cycle
                  Customer("O", "4", "D", "X", k500, "A ", " 1"),   // not above 500
                  Customer("C", "5", "E", "X", k750, "A ", " 1"),   // closed
                  Customer("O", "6", "F", "X", k2000, "A ", " 1"),  // kept
                  Customer("O", "7", "G", "X", k750, "A ", "1 "),   // cycle not right-justified
              });
    int error;
    unsigned count;
    // The text ends with the four bytes of the last value. Being the fourth condition, it takes no
    // closing "\0".
    Run("7\\3\\0\\0\\F:CUST.DAT\\F:TSAC1.3\\0\\248\\N\\N\\0\\12\\45\\A\\A\\0"
        "\\N\\R\\1\\1\\A\\E\\O\\R\\134\\2\\A\\E\\A \\R\\138\\2\\A\\E\\ 1\\R\\187\\4\\H\\G\\"s +
            k500,
        error, count);
    EXPECT_EQ(error, kSortOk);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Result("TSAC1.3"), (std::vector<unsigned>{1, 6}));
}

// "H" values are the 4-byte number forms, zero bytes included; the key
// orders the kept records by value.
TEST_F(SortKitTest, BinaryValuesFor500And1000Point5) {
    // The amounts lie on both sides of the two limits, and on them: 499 and 500 for the first,
    // 1000.49 and 1000.5 for the second. The file order is mixed, so the key has to do real
    // sorting.
    WriteData("CUST.DAT",
              {Customer("O", "1", "A", "X", k2000), Customer("O", "2", "B", "X", k0),
               Customer("O", "3", "C", "X", k1000_5), Customer("O", "4", "D", "X", k500),
               Customer("O", "5", "E", "X", k1000_49), Customer("O", "6", "F", "X", k499),
               Customer("O", "7", "G", "X", k750)});
    // G and L leave out the limit itself. Above 500 come 750, 1000.49, 1000.5 and 2000, which are
    // records 7, 5, 3 and 1; adding "less than 1000.5" to that leaves only 7 and 5.
    struct Case {
        const char* what;
        std::string conditions;
        std::vector<unsigned> expected;
    } cases[] = {
        {"greater than 500", "\\R\\187\\4\\H\\G\\" + k500 + "\\0", {7, 5, 3, 1}},
        {"less than 1000.5", "\\R\\187\\4\\H\\L\\" + k1000_5 + "\\0", {2, 6, 4, 7, 5}},
        {"equal to 1000.5", "\\R\\187\\4\\H\\E\\" + k1000_5 + "\\0", {3}},
        {"between 500 and 1000.5",
         "\\R\\187\\4\\H\\G\\" + k500 + "\\R\\187\\4\\H\\L\\" + k1000_5 + "\\0",
         {7, 5}},
    };
    for (const Case& k : cases) {
        int error;
        unsigned count;
        RunByYtdSales(k.conditions, error, count);
        EXPECT_EQ(error, kSortOk) << k.what;
        EXPECT_EQ(count, k.expected.size()) << k.what;
        EXPECT_EQ(Result("TSC1.3"), k.expected) << k.what;
    }
}

// "H" numbers compare by value with their sign: negatives below zero, the
// larger magnitude the smaller, in the key order and in the conditions.
TEST_F(SortKitTest, NegativeNumbersCompareByValue) {
    // A plain byte comparison would fail here. It would put -3 (C1 30) after 500 (43 50), because
    // the sign bit makes its first byte larger, and it would put -31.5 (C2 31) after -3.
    WriteData("CUST.DAT",
              {Customer("O", "1", "A", "X", k500), Customer("O", "2", "B", "X", kMinus31_5),
               Customer("O", "3", "C", "X", k0), Customer("O", "4", "D", "X", kMinus3),
               Customer("O", "5", "E", "X", kMinus1200), Customer("O", "6", "F", "X", k1000_5)});
    // No record holds -5, so it serves purely as a limit: -3 is greater than it although its
    // digits are smaller, while -31.5 and -1200 are less. By value the records run -1200, -31.5,
    // -3, 0, 500, 1000.5.
    struct Case {
        const char* what;
        std::string conditions;
        std::vector<unsigned> expected;
    } cases[] = {
        {"all, in value order", "\\0", {5, 2, 4, 3, 1, 6}},
        {"greater than -5", "\\R\\187\\4\\H\\G\\" + kMinus5 + "\\0", {4, 3, 1, 6}},
        {"greater than 0", "\\R\\187\\4\\H\\G\\" + k0 + "\\0", {1, 6}},
        {"less than 0", "\\R\\187\\4\\H\\L\\" + k0 + "\\0", {5, 2, 4}},
        {"less than -5", "\\R\\187\\4\\H\\L\\" + kMinus5 + "\\0", {5, 2}},
        {"equal to -3", "\\R\\187\\4\\H\\E\\" + kMinus3 + "\\0", {4}},
    };
    for (const Case& k : cases) {
        int error;
        unsigned count;
        RunByYtdSales(k.conditions, error, count);
        EXPECT_EQ(error, kSortOk) << k.what;
        EXPECT_EQ(Result("TSC1.3"), k.expected) << k.what;
    }
}

TEST_F(SortKitTest, EqualKeysKeepFileOrderOverSeveralReads) {
    // Enough records to cross several read chunks; keys repeat in a cycle of 7.
    std::vector<std::string> records;
    for (int i = 0; i < 3000; ++i) {
        records.push_back(Customer("O", std::to_string(i), std::string(1, char('A' + i % 7)), "X"));
    }
    WriteData("CUST.DAT", records);
    int error;
    unsigned count;
    // The only key is byte 12, the one-letter name, so each of the seven letters is shared by more
    // than 400 records and just the file order can separate them.
    Run("7\\3\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\248\\N\\N\\0\\12\\1\\A\\A\\0\\N\\0", error, count);
    ASSERT_EQ(error, kSortOk);
    ASSERT_EQ(count, 3000u);
    std::vector<unsigned> result = Result("TSC1.3");
    ASSERT_EQ(result.size(), 3000u);
    for (std::size_t i = 1; i < result.size(); ++i) {
        // Record numbers start at 1, so taking off 1 gives back the i of the loop above, and i % 7
        // stands for the letter. Within a letter a < b demands file order, and being strict it
        // also rules out a repeated record number.
        unsigned a = result[i - 1] - 1, b = result[i] - 1;
        ASSERT_TRUE(a % 7 < b % 7 || (a % 7 == b % 7 && a < b)) << "at " << i;
    }
}

TEST_F(SortKitTest, OrderMatchesAStableSortOfTheKeyBytesWhateverTheirWidth) {
    // Rows of every width around the 8 bytes the sort takes at a time, keys
    // that share long leading runs (one of four cities, names from a few
    // letters, so many prefixes and whole keys repeat) and bytes above 127.
    struct Shape {
        const char* what;
        std::vector<std::pair<int, int>> keys;  // position, length
    };
    const Shape shapes[] = {
        {"one byte", {{1, 1}}},
        {"seven bytes", {{1, 7}}},
        {"eight bytes", {{1, 8}}},
        {"nine bytes", {{1, 9}}},
        {"sixteen bytes in two keys", {{20, 10}, {1, 6}}},
        {"city, name, code", {{30, 15}, {1, 45}, {50, 10}}},
    };
    std::uint32_t seed = 12345;
    // A fixed seed makes the data the same on each run, so a failure can be repeated. The left
    // side of the comma advances the captured seed, wrapping at 32 bits, and the right side
    // returns 15 of its upper bits, 0 to 32767.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    // Padded to 15 bytes, the width of the city key. BOSTON and BOSTON HEIGHTS agree in their
    // first 7 bytes and part at the eighth, the last byte of an 8-byte step. The city starting
    // with C9 belongs after NEWTON, which holds only if bytes compare as unsigned.
    const std::string cities[] = {"BOSTON         ", "BOSTON HEIGHTS ", "NEWTON         ",
                                  "\xC9VORA          "};
    for (const Shape& shape : shapes) {
        std::vector<std::string> records;
        for (int i = 0; i < 2500; ++i) {
            std::string r(64, ' ');
            // A comes up twice in the four choices, so about half the bytes are A and long equal
            // runs are common.
            for (int j = 0; j < 64; ++j) r[j] = "AAB\xE9"[next() % 4];
            r.replace(29, 15, cities[next() % 4]);
            // About one record in three takes its first 45 bytes, the city at 30 to 44 included,
            // from an earlier record. Whole keys then repeat and ties must fall back on file
            // order. The first record has nothing to copy from and keeps its own bytes.
            if (next() % 3 == 0)
                r.replace(0, 45,
                          records.empty() ? r.substr(0, 45)
                                          : records[next() % records.size()].substr(0, 45));
            records.push_back(r);
        }
        WriteData("D.DAT", records);
        std::string command = "7\\3\\0\\0\\F:D.DAT\\F:R.3\\0\\64\\N\\N\\0";
        for (const auto& [position, length] : shape.keys) {
            command += "\\" + std::to_string(position) + "\\" + std::to_string(length) + "\\A\\A";
        }
        command += "\\0\\N\\0";
        int error;
        unsigned count;
        Run(command, error, count);
        ASSERT_EQ(error, kSortOk) << shape.what;
        ASSERT_EQ(count, records.size()) << shape.what;

        // Joins the key fields in the order of the command, the first key weighing most. The
        // fields have fixed widths, so comparing the joined strings equals comparing key by key,
        // and std::string compares its chars as unsigned bytes.
        auto keyOf = [&](unsigned recordNo) {
            std::string key;
            for (const auto& [position, length] : shape.keys) {
                key += records[recordNo - 1].substr(position - 1, length);
            }
            return key;
        };
        std::vector<unsigned> expected(records.size());
        for (unsigned n = 1; n <= records.size(); ++n) expected[n - 1] = n;
        // The list starts as 1, 2, 3 and so on, and a stable sort leaves equal keys in that order,
        // which is the file order SortKit has to keep.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](unsigned a, unsigned b) { return keyOf(a) < keyOf(b); });
        EXPECT_EQ(Result("R.3"), expected) << shape.what;
    }
}

TEST_F(SortKitTest, OverlappingKeysOrderAsWritten) {
    // Second key inside the first one's bytes, then a key before both: the row
    // holds the covering span rather than the keys one after another.
    WriteData("D.DAT",
              {Record({{1, "B2"}, {5, "XXXXXXXX"}}, 12), Record({{1, "A9"}, {5, "XXXXXXXX"}}, 12),
               Record({{1, "A1"}, {5, "XXXXXXXX"}}, 12)});
    int error;
    unsigned count;
    // Keys: bytes 1-12 (all), bytes 1-12 again, byte 2.
    Run("7\\3\\0\\0\\F:D.DAT\\F:R.3\\0\\12\\N\\N\\0\\2\\1\\A\\A\\1\\12\\A\\A\\1\\12\\A\\A\\0\\N\\0",
        error, count);
    EXPECT_EQ(error, kSortOk);
    // Byte 2 is the first key of the command and decides alone: "1" (record 3), "2" (record 1),
    // "9" (record 2). Were the whole record compared first, A1, A9, B2 would give 3, 2, 1 instead.
    EXPECT_EQ(Result("R.3"), (std::vector<unsigned>{3, 1, 2}));
}

TEST_F(SortKitTest, NothingPassingGivesCountZeroAndAnEmptyResult) {
    WriteData("CUST.DAT", {Customer("C", "1", "A", "X"), Customer("D", "2", "B", "X")});
    int error;
    unsigned count;
    Run("7\\3\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\248\\N\\N\\0\\2\\10\\A\\A\\0\\N\\R\\1\\1\\A\\E\\O\\0",
        error, count);
    EXPECT_EQ(error, kSortOk);
    EXPECT_EQ(count, 0u);
    // An empty selection counts as success, so the result file must be there with length 0; a
    // caller can open it without a special case.
    EXPECT_TRUE(fs_->Exists("F:TSC1.3"));
    EXPECT_TRUE(Result("TSC1.3").empty());
}

// The result of a run replaces the result file of an earlier run whole,
// however long that one was.
TEST_F(SortKitTest, AResultReplacesALongerEarlierResult) {
    WriteData("CUST.DAT", {Customer("O", "2", "A", "X"), Customer("C", "1", "B", "X")});
    // Stops right before the value of the condition; each case adds a status and the closing "\0".
    const std::string command =
        "7\\3\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\248\\N\\N\\0\\2\\10\\A\\A\\0\\N\\R\\1\\1\\A\\E\\";
    const struct {
        const char* status;
        std::vector<unsigned> result;
    } cases[] = {{"O", {1}}, {"D", {}}};
    for (const auto& c : cases) {
        // Written anew for each case, so both start from the six bytes of the numbers 7, 8 and 9.
        // Status O selects one record, two bytes, and D selects none; writing over the old file
        // without shortening it would leave 8 and 9 behind.
        WriteData("TSC1.3", {"\x07\x00\x08\x00\x09\x00"s});  // an earlier run's three
        int error;
        unsigned count;
        Run(command + c.status + "\\0", error, count);
        EXPECT_EQ(error, kSortOk) << c.status;
        EXPECT_EQ(count, c.result.size()) << c.status;
        EXPECT_EQ(Result("TSC1.3"), c.result) << c.status;
    }
}

TEST_F(SortKitTest, ErrorsLeaveCountZeroAndTheResultFileUntouched) {
    WriteData("CUST.DAT", {Customer("O", "1", "A", "BOSTON")});
    WriteData("TSC1.3", {"\x07\x00"s});  // a previous run's result
    // Ends after the option "N", ready for conditions to be appended.
    const std::string head = "7\\3\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\248\\N\\N\\0\\2\\10\\A\\A\\0\\N";
    // The two long values are 70 bytes each, 140 together, though either alone would fit. The last
    // case writes the input name in lower case, since file names on the drive match whatever their
    // case.
    struct Case {
        const char* what;
        std::string command;
        int error;
    } cases[] = {
        {"malformed", "7\\3\\0\\0\\F:CUST.DAT", kSortBadCommand},
        {"empty value", head + "\\R\\1\\1\\A\\E\\O\\R\\102\\15\\A\\E\\\\0", kSortEmptyValue},
        {"values over 135 bytes",
         head + "\\R\\102\\15\\A\\E\\" + std::string(70, 'B') + "\\R\\12\\30\\A\\E\\" +
             std::string(70, 'S') + "\\0",
         kSortValuesTooLong},
        {"missing input", "7\\3\\0\\0\\F:NONE.DAT\\F:TSC1.3\\0\\248\\N\\N\\0\\2\\10\\A\\A\\0\\N\\0",
         kSortInputMissing},
        {"output is the input",
         "7\\3\\0\\0\\F:CUST.DAT\\F:cust.dat\\0\\248\\N\\N\\0\\2\\10\\A\\A\\0\\N\\0",
         kSortOutputIsInput},
    };
    for (const Case& k : cases) {
        int error;
        unsigned count;
        Run(k.command, error, count);
        EXPECT_EQ(error, k.error) << k.what;
        EXPECT_EQ(count, 0u) << k.what;
        // Still the single 7 written before the loop, so none of the refused runs created, emptied
        // or rewrote the result.
        EXPECT_EQ(Result("TSC1.3"), (std::vector<unsigned>{7})) << k.what;
    }
    // Result reads any file as 2-byte numbers, so the one 248-byte record counts as 124.
    EXPECT_EQ(Result("CUST.DAT").size(), 124u);  // the data file is intact
}

TEST_F(SortKitTest, CountLimitIs65535WithoutWrapping) {
    // 65535 is the largest number two bytes can hold; a count kept in two bytes would turn 65536
    // into 0 with no error to show for it.
    struct Case {
        const char* what;
        int records;
        int error;
        unsigned count;
    } cases[] = {
        {"65535 pass", 65535, kSortOk, 65535},
        {"65536 pass", 65536, kSortTooManyResults, 0},
    };
    for (const Case& k : cases) {
        // One-byte records, descending, so the sort has work to do.
        std::string bytes(k.records, '\0');
        // Record n holds 255 - (n - 1) % 256. The first 0 is therefore in record 256, and the last
        // block of 256 begins with a 255 in record 65281, which as the last of the largest bytes
        // ends the sorted result.
        for (int i = 0; i < k.records; ++i) bytes[i] = static_cast<char>(255 - i % 256);
        // The whole file goes in as one string; the record length of 1 exists only in the command.
        WriteData("B.DAT", {bytes});
        int error;
        unsigned count;
        Run("7\\3\\0\\0\\F:B.DAT\\F:R.3\\0\\1\\N\\N\\0\\1\\1\\A\\A\\0\\N\\0", error, count);
        EXPECT_EQ(error, k.error) << k.what;
        EXPECT_EQ(count, k.count) << k.what;
        if (k.error == kSortOk) {
            std::vector<unsigned> result = Result("R.3");
            ASSERT_EQ(result.size(), 65535u);
            EXPECT_EQ(result.front(), 256u);   // the first 0 byte
            EXPECT_EQ(result.back(), 65281u);  // the last 255 byte
        }
    }
}

TEST_F(SortKitTest, RecordBeyond65535CannotBeWritten) {
    std::string bytes(65536, 'N');
    // Only record 65536 passes the condition, so the count would be 1. What fails is the record
    // number, which does not fit in two bytes, and this has an error code of its own.
    bytes.back() = 'Y';
    WriteData("B.DAT", {bytes});
    int error;
    unsigned count;
    Run("7\\3\\0\\0\\F:B.DAT\\F:R.3\\0\\1\\N\\N\\0\\1\\1\\A\\A\\0\\N\\R\\1\\1\\A\\E\\Y\\0", error,
        count);
    EXPECT_EQ(error, kSortRecordBeyondLimit);
    EXPECT_EQ(count, 0u);
}

TEST_F(SortKitTest, PartialLastRecordIsNotRead) {
    // The two bytes "O0" at the end would pass the status condition, and a code starting with "0"
    // would sort before the others. Reading the fragment would thus put a 3 at the front of the
    // result.
    WriteData("CUST.DAT", {Customer("O", "2", "A", "X"), Customer("O", "1", "B", "X"), "O0"});
    int error;
    unsigned count;
    Run("7\\3\\0\\0\\F:CUST.DAT\\F:TSC1.3\\0\\248\\N\\N\\0\\2\\10\\A\\A\\0\\N\\R\\1\\1\\A\\E\\O\\0",
        error, count);
    EXPECT_EQ(error, kSortOk);
    EXPECT_EQ(Result("TSC1.3"), (std::vector<unsigned>{2, 1}));
}

}  // namespace
}  // namespace kw::sortkit
