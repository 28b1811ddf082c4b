/*
 * Keeps one table of accepted record lengths per file-table entry and checks a loaded file table
 * against it. The start-up message and the single-length test both go through the same lookup, so
 * a changed row reaches both.
 */
#include "data/RecordLengths.h"

#include "data/ArItem.h"
#include "data/ArLimit.h"
#include "data/ArMessage.h"
#include "data/ArRate.h"
#include "data/ArTerms.h"
#include "data/CustomerFile.h"
#include "data/CustomerRecord.h"
#include "data/DepartmentNames.h"
#include "data/StatementSettings.h"
#include "data/TicketRecord.h"

namespace kw::data {
namespace {

constexpr int kTicketFileEntry = 2;

struct EntryRange {
    int entry;
    RecordLengthRange range;
};

// Customers and tickets start at their fixed field length; a shortest of 1 leaves only the upper
// limit to fail in RecordLengthProblem, which skips lengths of 0 or less.
constexpr EntryRange kRanges[] = {
    {kCustomerFileEntry, {kCustomerRecordLength, kLongestRecord, "customers"}},
    {kTicketFileEntry, {kTicketFieldsLength, kLongestRecord, "tickets"}},
    {kItemFileEntry, {1, kLongestRecord, "A/R items"}},
    {kDepartmentTableEntry, {1, kLongestRecord, "departments"}},
    {kRateFileEntry, {1, kLongestRecord, "A/R rates"}},
    {kLimitFileEntry, {1, kLongestRecord, "A/R limits"}},
    {kTermsFileEntry, {1, kLongestRecord, "A/R terms"}},
    {kMessageFileEntry, {1, kLongestRecord, "messages"}},
    {kSettingsFileEntry, {1, kLongestRecord, "settings"}},
};

}  // namespace

// The pointer leads into the constant table, so callers may keep it and must not free it.
const RecordLengthRange* RecordLengthRangeOf(int entry) {
    for (const EntryRange& e : kRanges)
        if (e.entry == entry) return &e.range;
    return nullptr;
}

bool TakesRecordLength(int entry, long length) {
    const RecordLengthRange* range = RecordLengthRangeOf(entry);
    return !range || (length >= range->shortest && length <= range->longest);
}

std::string RecordLengthProblem(const FileTable& table) {
    for (int entry = 1; entry <= FileTable::kEntries; ++entry) {
        const RecordLengthRange* range = RecordLengthRangeOf(entry);
        const long length = NumericValueOf(table(4, entry));
        // Must come before the range test, which would refuse 0 for every listed entry.
        if (!range || length <= 0) continue;  // not ours, or not in use
        if (TakesRecordLength(entry, length)) continue;
        // Entry 2 with length 200 ends as "record length 200, tickets take 256-32767".
        return std::string(kFileTableName) + " entry " + std::to_string(entry) +
               ": record length " + std::to_string(length) + ", " + range->records + " take " +
               std::to_string(range->shortest) + "-" + std::to_string(range->longest);
    }
    return "";
}

}  // namespace kw::data
