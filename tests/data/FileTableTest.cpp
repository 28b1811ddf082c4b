/*
 * Checks how the file table is decoded and turned into the paths of one file. DecodeFileTable
 * splits the table's text into entries whose cells are addressed by column and then entry, both
 * from 1. PrepareFileNames takes one entry and fills a FilePaths with the record length, the data
 * path and, for an indexed file, the index path and key specification. The tests build their
 * tables in memory, so no drive or file is needed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/FileTable.h"

namespace kw::data {
namespace {

// An entry of Kw1.Mas: items 1 to 6.
struct Entry {
    // Kept in column order, because TableWith copies them to columns 1 to 6 in this order.
    std::string dataDrive, indexDrive, mapDrive, length, name, keys;
};

FileTable TableWith(int entryNo, const Entry& e) {
    FileTable table;
    const std::string items[] = {e.dataDrive, e.indexDrive, e.mapDrive, e.length, e.name, e.keys};
    for (int column = 1; column <= 6; ++column) table.Set(column, entryNo, items[column - 1]);
    return table;
}

// An entry whose keys item has the whole number 0, such as "0.5" or "x1", gets no index path or
// specification; " 3" gets both, its blank kept. The index name is the part before the first dot
// plus IDX, so "A.B.C" gives "A.IDX". An empty drive still leaves its colon.
TEST(PrepareFileNamesTest, PathsOfAnEntry) {
    struct Case {
        Entry entry;
        int length;
        std::string data, index, indexSpec;
    };
    const std::vector<Case> cases = {
        {{"F", "G", "H", "128", "S.DAT", "1"}, 128, "F:S.DAT", "G:S.IDX", "1"},
        {{"F", "G", "H", "128", "S.DAT", "0"}, 128, "F:S.DAT", "", ""},
        {{"F", "G", "", "248", "KWC1.DAT", " 3"}, 248, "F:KWC1.DAT", "G:KWC1.IDX", " 3"},
        {{"F", "G", "", "64", "NOEXT", "2"}, 64, "F:NOEXT", "G:IDX", "2"},
        {{"F", "G", "", "64", "A.B.C", "1"}, 64, "F:A.B.C", "G:A.IDX", "1"},
        {{"F", "G", "", " 100.9", "T.DAT", "0.5"}, 100, "F:T.DAT", "", ""},
        {{"F", "G", "", "", "T.DAT", ""}, 0, "F:T.DAT", "", ""},
        {{"F", "G", "", "12abc", "T.DAT", "x1"}, 12, "F:T.DAT", "", ""},
        {{"", "G", "", "10", "T.DAT", "1"}, 10, ":T.DAT", "G:T.IDX", "1"},
    };
    for (const auto& c : cases) {
        const FileTable table = TableWith(7, c.entry);
        FilePaths paths;
        PrepareFileNames(table, 7, paths);
        EXPECT_EQ(paths.RecordLength, c.length) << c.entry.name << " " << c.entry.length;
        EXPECT_EQ(paths.DataPath, c.data) << c.entry.name;
        EXPECT_EQ(paths.IndexPath, c.index) << c.entry.name << " keys '" << c.entry.keys << "'";
        EXPECT_EQ(paths.IndexSpec, c.indexSpec) << c.entry.name << " keys '" << c.entry.keys << "'";
    }
}

// One FilePaths serves several calls, so an entry without keys must empty the index results that
// the entry before it left.
TEST(PrepareFileNamesTest, SecondCallOverwritesEveryResult) {
    FileTable table = TableWith(1, {"F", "G", "", "248", "CUST.DAT", "2"});
    table.Set(1, 13, "E");
    table.Set(4, 13, "0");
    table.Set(5, 13, "KWP1.DAT");
    FilePaths paths;
    PrepareFileNames(table, 1, paths);
    EXPECT_EQ(paths.IndexPath, "G:CUST.IDX");
    PrepareFileNames(table, 13, paths);
    EXPECT_EQ(paths.RecordLength, 0);
    EXPECT_EQ(paths.DataPath, "E:KWP1.DAT");
    EXPECT_EQ(paths.IndexPath, "");
    EXPECT_EQ(paths.IndexSpec, "");
}

TEST(PrepareFileNamesTest, EntryOutsideTheTableGivesEmptyResults) {
    const FileTable table = TableWith(1, {"F", "G", "", "248", "CUST.DAT", "2"});
    for (int entry : {0, 21, -3}) {
        // Filled beforehand, so a member left untouched shows as 99 or "old".
        FilePaths paths{99, "old", "old", "old"};
        PrepareFileNames(table, entry, paths);
        EXPECT_EQ(paths.RecordLength, 0) << entry;
        EXPECT_EQ(paths.DataPath, "") << entry;
        EXPECT_EQ(paths.IndexPath, "") << entry;
        EXPECT_EQ(paths.IndexSpec, "") << entry;
    }
}

// Writing outside columns 1 to 6 or entries 1 to 20 is ignored, and reading there gives an empty
// string.
TEST(FileTableTest, CellsByColumnAndEntry) {
    FileTable table;
    table.Set(1, 1, "F");
    table.Set(6, 20, "3");
    table.Set(7, 1, "outside");
    table.Set(1, 21, "outside");
    table.Set(0, 5, "outside");
    EXPECT_EQ(table(1, 1), "F");
    EXPECT_EQ(table(6, 20), "3");
    EXPECT_EQ(table(1, 20), "");
    EXPECT_EQ(table(6, 1), "");
    EXPECT_EQ(table(7, 1), "");
    EXPECT_EQ(table(1, 21), "");
    EXPECT_EQ(table(0, 5), "");
}

// Kw1.Mas as the programs and the tools both read it: 20 entries of 7 items,
// the first item of each dropped, and the count of items the text holds.
TEST(DecodeFileTableTest, EntriesAndTheItemsFound) {
    const std::string entry1 = "\"x\",\"F\",\"G\",\"H\",248,\"KWC1.DAT\",\"2\"\r\n";
    const std::string unused = "\"\",\"\",\"\",\"\",0,\"\",\"\"\r\n";
    std::string full = entry1;
    for (int e = 2; e <= 19; ++e) full += unused;
    const std::string entry20 = "\"\",\"A, B\",\"I\",\"M\",  64,\"LAST.DAT\",\"0\"\r\n";
    // The nineteen entries before the last hold 19 times 7, or 133 items. Three more make 136, and
    // reading stops at the end-of-file mark. Items beyond 140 are not counted and leave the table
    // complete.
    struct Case {
        const char* what;
        std::string text;
        int found;
        std::string entry20Name;
    } cases[] = {
        {"all 140 items", full + entry20, 140, "LAST.DAT"},
        {"more than 140", full + entry20 + "\"extra\"\r\n", 140, "LAST.DAT"},
        {"the last entry cut short", full + "\"\",\"A, B\",\"I\"", 136, ""},
        {"a DOS end-of-file mark before the last entry", full + "\x1A" + entry20, 133, ""},
        {"nothing", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedFileTable decoded = DecodeFileTable(c.text);
        EXPECT_EQ(decoded.itemsFound, c.found);
        EXPECT_EQ(decoded.Complete(), c.found == kFileTableItems);
        EXPECT_EQ(decoded.table(5, 20), c.entry20Name);
        if (c.found == 0) continue;
        const std::string first[] = {"F", "G", "H", "248", "KWC1.DAT", "2"};
        for (int column = 1; column <= 6; ++column)
            EXPECT_EQ(decoded.table(column, 1), first[column - 1]) << column;
    }
    const DecodedFileTable decoded = DecodeFileTable(full + entry20);
    EXPECT_EQ(decoded.table(1, 20), "A, B");  // quoted, with its comma
    // The unquoted item loses its leading blanks.
    EXPECT_EQ(decoded.table(4, 20), "64");
    EXPECT_EQ(decoded.table(4, 2), "0");
}

// Reading stops at the first character that cannot continue the number, and a fraction is cut
// toward zero. In "- 5" the blank ends it before any digit, giving 0. A number too large for a
// long gives LONG_MAX.
TEST(NumericValueOfTest, IntegerPartOfTheNumberAtTheStart) {
    struct Case {
        std::string text;
        long value;
    };
    const std::vector<Case> cases = {
        {"128", 128},
        {"  42", 42},
        {"+7", 7},
        {"-12.9", -12},
        {"3.75", 3},
        {".5", 0},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"1 2", 1},
        {"- 5", 0},
        {"0", 0},
        {"99999999999999999999999", LONG_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(NumericValueOf(c.text), c.value) << "'" << c.text << "'";
}

}  // namespace
}  // namespace kw::data
