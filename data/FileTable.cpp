/*
 * Decodes the text of the file table into cells and turns one entry into the paths and record
 * length needed to open its files. Places outside the table read as empty text and are ignored
 * when set, so short or wrong input gives empty results and no bad access.
 */
#include "data/FileTable.h"

#include <climits>
#include <utility>

#include "base/DecimalReal.h"
#include "base/ItemList.h"

namespace kw::data {
namespace {

bool InTable(int column, int entry) {
    return column >= 1 && column <= FileTable::kColumns && entry >= 1 &&
           entry <= FileTable::kEntries;
}

}  // namespace

const std::string& FileTable::operator()(int column, int entry) const {
    // The function returns a reference, so the empty text must outlive the call.
    static const std::string empty;
    return InTable(column, entry) ? cells_[column - 1][entry - 1] : empty;
}

void FileTable::Set(int column, int entry, std::string text) {
    if (InTable(column, entry)) cells_[column - 1][entry - 1] = std::move(text);
}

DecodedFileTable DecodeFileTable(std::string_view text) {
    DecodedFileTable decoded;
    base::ItemReader reader = base::ItemReader::ForTextFile(text);
    for (int entry = 1; entry <= FileTable::kEntries; ++entry) {
        for (int item = 0; item < kFileTableItemsPerEntry; ++item) {
            std::string value = reader.NextText();
            // The first item must still be read, or the six columns would shift by one.
            if (item > 0) decoded.table.Set(item, entry, std::move(value));
        }
    }
    decoded.itemsFound = reader.ItemsRead();
    return decoded;
}

long NumericValueOf(std::string_view text) {
    const long long value = base::DecimalReal::FromText(text).ToInteger();
    // Values outside the range of long are held at its limits, which matters where long has 32
    // bits: 3000000000 becomes 2147483647 there.
    return value > LONG_MAX ? LONG_MAX : value < LONG_MIN ? LONG_MIN : static_cast<long>(value);
}

void PrepareFileNames(const FileTable& table, int entry, FilePaths& out) {
    out = FilePaths{};
    if (entry < 1 || entry > FileTable::kEntries) return;
    const long length = NumericValueOf(table(4, entry));
    out.RecordLength = static_cast<int>(length > INT_MAX   ? INT_MAX
                                        : length < INT_MIN ? INT_MIN
                                                           : length);
    const std::string& name = table(5, entry);
    out.DataPath = table(1, entry) + ":" + name;
    // Without at least one index key the entry is unindexed, and both index fields stay empty.
    if (NumericValueOf(table(6, entry)) < 1) return;
    out.IndexSpec = table(6, entry);
    const std::size_t point = name.find('.');
    // The stem keeps its point, so "CUST.DAT" gives "CUST." and then "CUST.IDX".
    const std::string stem = point == std::string::npos ? std::string() : name.substr(0, point + 1);
    out.IndexPath = table(2, entry) + ":" + stem + "IDX";
}

}  // namespace kw::data
