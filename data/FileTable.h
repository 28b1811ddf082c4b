#pragma once
// The data-file table of "Kw1.Mas" and the paths of one entry: where each of
// the 20 logical files lives, its record length and whether it is indexed.
#include <array>
#include <string>
#include <string_view>

namespace kw::data {

// FileTable(column, entry): items 1 to 6 of each of the 20 entries of Kw1.Mas.
// Column 1 data drive, 2 index drive, 3 map drive, 4 record length, 5 file
// name, 6 number of index keys.
struct FileTable {
    static constexpr int kColumns = 6;
    static constexpr int kEntries = 20;

    // The text of a cell; "" outside columns 1-6 and entries 1-20.
    const std::string& operator()(int column, int entry) const;
    // Stores a cell; a place outside the table is ignored.
    void Set(int column, int entry, std::string text);

private:
    // Strings start empty; no braced initialiser here, which clang 14 fails to compile.
    std::array<std::array<std::string, kEntries>, kColumns> cells_;
};

// Kw1.Mas, the file holding the table: 20 entries of 7 items, the first item
// of each entry not kept.
constexpr const char* kFileTableName = "Kw1.Mas";
constexpr int kFileTableItemsPerEntry = FileTable::kColumns + 1;
constexpr int kFileTableItems = FileTable::kEntries * kFileTableItemsPerEntry;

// The table held by the text of Kw1.Mas, and how many of its items the text
// holds: fewer than kFileTableItems is a short file, whose missing items read as "".
struct DecodedFileTable {
    FileTable table;
    int itemsFound = 0;

    bool Complete() const { return itemsFound >= kFileTableItems; }
};
DecodedFileTable DecodeFileTable(std::string_view text);

// The results of PrepareFileNames, overwritten by every call.
struct FilePaths {
    int RecordLength = 0;
    std::string DataPath;   // data drive + ":" + file name
    std::string IndexPath;  // index drive + ":" + name up to its first "." + "IDX"; "" unindexed
    std::string IndexSpec;  // column 6 as read when it is 1 or more; "" otherwise
};

// The paths and record length of file-table entry 1-20. Opens and checks nothing;
// an entry outside 1-20 reads as an empty entry.
void PrepareFileNames(const FileTable& table, int entry, FilePaths& out);

// The integer part of the numeric value of a text: leading blanks skipped, an
// optional sign, digits with at most one point, up to the first character that
// cannot continue the number; 0 when there is none.
long NumericValueOf(std::string_view text);

}  // namespace kw::data
