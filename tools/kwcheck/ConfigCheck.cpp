/*
 * Checks an installation's configuration by reading it as the programs would and adding a finding
 * for each thing they would stumble on. The workstation table, the business identity and the key
 * tables are read under fixed names; the other files are reached through the file table. Each
 * check appends to the same Findings and leaves the others to run, so one damaged file does not
 * hide the faults of the next. Faults go to the list, and a line on what was read goes to checked,
 * which appears even when that reading gave findings. The item tables are checked after the file
 * table's entries, whose check reports the missing files that the later one passes over.
 */
#include "tools/kwcheck/ConfigCheck.h"

#include <cctype>

#include "base/ItemList.h"
#include "data/FileTable.h"
#include "data/RecordLengths.h"
#include "platform/FileSet.h"
#include "screen/KeyTableLoader.h"

namespace kw::kwcheck {
namespace {

constexpr int kStationRecordLength = 64;
constexpr int kStationCodes = 6;
constexpr int kBusinessItems = 15;  // the statement program reads the most

// The entries the programs open, what each holds and whether it is indexed
// (the record lengths each takes: data/RecordLengths.h).
struct NeededEntry {
    // The number in the file table, counted from 1; CheckEntries matches on it.
    int entry;
    const char* what;
    // When true, an entry without an index path is a finding; when false, an index is neither
    // asked for nor refused.
    bool indexed;
};
constexpr NeededEntry kNeededEntries[] = {
    {1, "customer file", true},        {2, "ticket file", true},
    {8, "A/R item file", true},        {13, "department table", false},
    {14, "A/R rate table", false},     {15, "A/R limit table", false},
    {16, "A/R terms table", false},    {17, "statement message table", false},
    {19, "statement settings", false},
};

// The item-list tables: how many items each record holds.
struct ItemTable {
    int entry;
    // The least each record must hold; more items are accepted.
    int items;
    int records;  // 0: as many as the file holds
};
constexpr ItemTable kItemTables[] = {
    {13, 20, 10}, {14, 10, 0}, {15, 4, 0}, {16, 7, 0}, {17, 4, 0},
};
// Kept out of kItemTables because its items are counted over the whole file and not record by
// record.
constexpr int kSettingsEntry = 19;
constexpr int kSettingsItems = 25;  // five numbers and twenty texts

// Takes either case. The cast is needed because isalpha is undefined for a negative char.
bool DriveLetter(const std::string& text) {
    return text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]));
}

// Record 1 begins with the number of stations and station n has record n + 1. Without a usable
// count there is nothing to walk through, so each failure up to that point ends the check with a
// single finding.
void CheckStations(const installation::Installation& inst, Findings& findings) {
    const std::string name = "Kw2.Mas";
    if (!inst.Fs().Exists(name)) {
        findings.Add(name, "the workstation table does not exist");
        return;
    }
    platform::FileSet files(inst.Fs());
    if (auto s = files.Open(1, name, platform::FileMode::RandomRead, kStationRecordLength); !s) {
        findings.Add(name, "cannot be opened: " + s.message());
        return;
    }
    auto first = files.ReadRecord(1, 1);
    if (!first) {
        findings.Add(name, "holds no station count (record 1 cannot be read)");
        return;
    }
    base::ItemReader head(*first);
    const long count = data::NumericValueOf(head.NextText());
    // The limit also bounds the loop below, so a damaged count cannot bring a flood of findings.
    if (count < 1 || count > 20) {
        findings.Add(name, "the station count is " + std::to_string(count) + ", not 1 to 20");
        return;
    }
    for (long station = 1; station <= count; ++station) {
        auto record = files.ReadRecord(1, station + 1);
        const std::string which = "station " + std::to_string(station);
        if (!record) {
            // One record is taken off because the first holds the count. With a count of 5 in a
            // file of 4 records the table holds 3 stations, and stations 4 and 5 are each
            // reported. The loop goes on after a missing record so that every such station is
            // named.
            findings.Add(name, which + " has no record (the table holds " +
                                   std::to_string(files.RecordCount(1) - 1) + " stations)");
            continue;
        }
        base::ItemReader codes(*record);
        const long printerType = data::NumericValueOf(codes.NextText());
        // The printer type is the first item of the station's record; the items after it are not
        // looked at here.
        if (printerType < 1 || printerType > 14)
            findings.Add(name, which + " has printer type " + std::to_string(printerType) +
                                   ", not one of 1 to 14");
    }
    findings.checked.push_back(name + ": " + std::to_string(count) + " stations");
}

// Counts the items of a whole text file against the number the programs read. Too few is a
// finding, more is not: with 15 wanted, 12 items are reported and 17 pass. The parameter what only
// words the message for a missing file.
void CheckItemCount(const installation::Installation& inst, const std::string& name, int wanted,
                    const char* what, Findings& findings) {
    if (!inst.Fs().Exists(name)) {
        findings.Add(name, std::string("the ") + what + " file does not exist");
        return;
    }
    auto text = installation::ReadWholeFile(inst.Fs(), name);
    if (!text) {
        findings.Add(name, text.message());
        return;
    }
    const int found = base::ItemReader::ForTextFile(*text).CountItems();
    if (found < wanted)
        findings.Add(name, "holds " + std::to_string(found) + " items; " + std::to_string(wanted) +
                               " are read");
    findings.checked.push_back(name + ": " + std::to_string(found) + " items");
}

// The tables are parsed into a local object that is dropped at the end; only whether the parse
// succeeds matters here.
void CheckKeyTables(const installation::Installation& inst, Findings& findings) {
    const std::string name = "KW3.MAS";
    if (!inst.Fs().Exists(name)) {
        findings.Add(name, "the key-table file does not exist");
        return;
    }
    auto text = installation::ReadWholeFile(inst.Fs(), name);
    if (!text) {
        findings.Add(name, text.message());
        return;
    }
    screen::KeyTables tables;
    const screen::KeyTableLoad load = screen::ParseKeyTables(tables, *text);
    // The start-up's own reader and its reason: what stops the programs is a finding.
    if (!load) findings.Add(name, load.Problem(name));
    findings.checked.push_back(name + ": key tables");
}

// Works in two passes: first whether each needed entry is in use, then every entry in use, needed
// or not. In the second pass a wrong drive, name or record length is reported against the file
// table, and a missing file against its own path.
void CheckEntries(const installation::Installation& inst, Findings& findings) {
    // In table(field, entry) the fields used here are 1 the data drive, 2 the index drive, 4 the
    // record length and 5 the file name.
    const data::FileTable& table = inst.Table();
    const std::string fileTable = data::kFileTableName;
    for (const NeededEntry& need : kNeededEntries) {
        if (!inst.InUse(need.entry))
            findings.Add(fileTable, "entry " + std::to_string(need.entry) + " (" + need.what +
                                        ") is not in use");
    }
    for (int entry = 1; entry <= data::FileTable::kEntries; ++entry) {
        if (!inst.InUse(entry)) continue;
        const std::string at = "entry " + std::to_string(entry);
        const data::FilePaths paths = inst.Paths(entry);
        // Cleared by a fault in the entry's own fields. The paths are made from those fields, so
        // looking for the files would then only repeat the same fault in other words.
        bool sound = true;
        if (!DriveLetter(table(1, entry))) {
            findings.Add(fileTable, at + " has the data drive \"" + table(1, entry) +
                                        "\", not a drive letter");
            sound = false;
        }
        // A slash, backslash or colon would make the name a path or give it a drive of its own,
        // while the drive has its own field.
        if (table(5, entry).empty() || table(5, entry).find_first_of("/\\:") != std::string::npos) {
            findings.Add(fileTable, at + " has the file name \"" + table(5, entry) +
                                        "\", not a name of a file");
            sound = false;
        }
        // The record length and the need for an index are checked for the entries in
        // kNeededEntries only; others in use pass this loop untouched.
        for (const NeededEntry& need : kNeededEntries) {
            if (need.entry != entry) continue;
            const data::RecordLengthRange* range = data::RecordLengthRangeOf(entry);
            const long length = data::NumericValueOf(table(4, entry));
            if (!data::TakesRecordLength(entry, length)) {
                findings.Add(fileTable, at + " (" + need.what + ") has record length " +
                                            std::to_string(length) + "; " + range->records +
                                            " take " + std::to_string(range->shortest) + " to " +
                                            std::to_string(range->longest));
                sound = false;
            }
            // This leaves sound as it is: the data file can still be looked for without an index.
            if (need.indexed && paths.IndexPath.empty())
                findings.Add(fileTable, at + " (" + need.what + ") has no index");
        }
        if (!sound) continue;
        if (!inst.Fs().Exists(paths.DataPath)) {
            findings.Add(paths.DataPath, "does not exist (file table " + at + ")");
            continue;
        }
        // From here on only the index is in question, so an entry without one is finished. Its
        // drive is checked this late because the field matters only when there is an index.
        if (paths.IndexPath.empty()) continue;
        if (!DriveLetter(table(2, entry))) {
            findings.Add(fileTable, at + " has the index drive \"" + table(2, entry) +
                                        "\", not a drive letter");
            continue;
        }
        if (!inst.Fs().Exists(paths.IndexPath))
            findings.Add(paths.IndexPath, "does not exist (the index of " + paths.DataPath + ")");
    }
    findings.checked.push_back(fileTable + ": file table");
}

// Each record of an item-list table holds the items its record module reads.
void CheckItemTables(const installation::Installation& inst, Findings& findings) {
    // Goes by the file table, so a table that is not in use is passed over here; CheckEntries has
    // already reported it.
    for (const ItemTable& t : kItemTables) {
        if (!inst.InUse(t.entry)) continue;
        const data::FilePaths paths = inst.Paths(t.entry);
        if (!inst.Fs().Exists(paths.DataPath)) continue;  // reported with the file table
        platform::FileSet files(inst.Fs());
        if (auto s =
                files.Open(1, paths.DataPath, platform::FileMode::RandomRead, paths.RecordLength);
            !s) {
            findings.Add(paths.DataPath, "cannot be opened: " + s.message());
            continue;
        }
        const long records = files.RecordCount(1);
        // Only a table with a fixed number of records can hold too few: the department table with
        // 8 gives "holds 8 records; 10 are read".
        if (t.records > 0 && records < t.records)
            findings.Add(paths.DataPath, "holds " + std::to_string(records) + " records; " +
                                             std::to_string(t.records) + " are read");
        // The second condition keeps an empty table of fixed size from being reported twice, as
        // the test above has caught it.
        if (records == 0 && t.records == 0) findings.Add(paths.DataPath, "holds no records");
        // Goes through every record in the file, also those past the fixed number: in a department
        // table of 12 records, the last two need their 20 items as well.
        for (long n = 1; n <= records; ++n) {
            auto record = files.ReadRecord(1, n);
            if (!record) break;
            const int found = base::ItemReader(*record).CountItems();
            if (found < t.items)
                findings.Add(paths.DataPath, "record " + std::to_string(n) + " holds " +
                                                 std::to_string(found) + " of its " +
                                                 std::to_string(t.items) + " items");
        }
        findings.checked.push_back(paths.DataPath + ": " + std::to_string(records) + " records");
    }
    if (inst.InUse(kSettingsEntry)) {
        const data::FilePaths paths = inst.Paths(kSettingsEntry);
        // CheckItemCount would report a missing file itself; the test leaves that to CheckEntries,
        // so it is named once.
        if (inst.Fs().Exists(paths.DataPath))
            CheckItemCount(inst, paths.DataPath, kSettingsItems, "statement settings", findings);
    }
}

}  // namespace

// The order of the calls is the order of the findings in the report.
void CheckConfiguration(const installation::Installation& inst, Findings& findings) {
    CheckStations(inst, findings);
    CheckItemCount(inst, "KwB1.Mas", kBusinessItems, "business identity", findings);
    CheckKeyTables(inst, findings);
    CheckEntries(inst, findings);
    CheckItemTables(inst, findings);
}

}  // namespace kw::kwcheck
