/*
 * Checks each index of the file table against the records of its data file. An index is first
 * checked by itself; only when it is sound are the records read and compared with its entries, in
 * both directions: each entry must point at a record with data, and each record with data must be
 * filed under each key number. Customer keys are then formed again from the records and compared,
 * and item keys are matched to the customers' codes. Those codes come from the customer records,
 * gathered once when the item file is reached. Faults are added to the shared Findings, most under
 * the name of the index.
 */
#include "tools/kwcheck/IndexCheck.h"

#include <map>
#include <set>
#include <string_view>

#include "data/ArItem.h"
#include "data/CustomerFile.h"
#include "data/RecordLengths.h"
#include "indexkit/IndexKitCheck.h"
#include "indexkit/IndexKitFormat.h"
#include "platform/FileSet.h"
#include "tools/installation/RecordKeys.h"

namespace kw::kwcheck {
namespace {

using installation::ShownKey;

// The records of a data file, read whole through the record-file layer.
struct DataRecords {
    std::vector<std::string> records;  // record n is records[n - 1]
    // True only when every record was read; after a failure records holds just those before it.
    bool read = false;
};

// Stops at the first record that cannot be read, with a finding for it, because the place in the
// vector stands for the record number and a gap would shift all that follow.
DataRecords ReadRecords(const installation::Installation& inst, const data::FilePaths& paths,
                        Findings& findings) {
    DataRecords out;
    platform::FileSet files(inst.Fs());
    if (auto s = files.Open(1, paths.DataPath, platform::FileMode::RandomRead, paths.RecordLength);
        !s) {
        findings.Add(paths.DataPath, "cannot be opened: " + s.message());
        return out;
    }
    const long count = files.RecordCount(1);
    for (long n = 1; n <= count; ++n) {
        auto record = files.ReadRecord(1, n);
        if (!record) {
            findings.Add(paths.DataPath,
                         "record " + std::to_string(n) + " cannot be read: " + record.message());
            return out;
        }
        out.records.push_back(std::move(*record));
    }
    out.read = true;
    return out;
}

// How each entry's records are told live from empty.
bool RecordHoldsData(int entry, std::string_view bytes) {
    return entry == data::kCustomerFileEntry ? !installation::HoldsNoCustomer(bytes)
                                             : !installation::BlankRecord(bytes);
}

std::string KeyOf(const indexkit::IndexEntry& e) { return ShownKey(e.key); }

// Keys against records, for any index and its data file.
void CheckReachable(int entry, const data::FilePaths& paths,
                    const indexkit::IndexCheckReport& index, const DataRecords& data,
                    Findings& findings) {
    const std::string& file = paths.IndexPath;
    const long count = static_cast<long>(data.records.size());
    const char* holds = entry == data::kCustomerFileEntry ? "holds no customer" : "is blank";
    // As a set, a record listed twice as free gives one finding, and the findings come in record
    // order.
    const std::set<std::uint32_t> free(index.freeRecords.begin(), index.freeRecords.end());
    for (int keyNo = 1; keyNo <= index.header.keyNumbers; ++keyNo) {
        // Begins empty for each key number, since a record is rightly filed once under each of
        // them.
        std::map<std::uint32_t, const indexkit::IndexEntry*> byRecord;
        for (const indexkit::IndexEntry& e : index.entries) {
            if (e.keyNo != keyNo) continue;
            const std::string key = "key " + std::to_string(keyNo) + " " + KeyOf(e);
            // Records count from 1, so with 10 records both 0 and 11 are refused. Leaving the
            // entry here also guards the read of records[e.record - 1] below.
            if (e.record < 1 || e.record > static_cast<std::uint32_t>(count)) {
                findings.Add(file, key + " points at record " + std::to_string(e.record) +
                                       ", beyond the end of " + paths.DataPath + " (" +
                                       std::to_string(count) + " records)");
                continue;
            }
            // The first entry for a record stays in the map, so a second one is reported together
            // with the key that was there before it.
            auto [at, added] = byRecord.emplace(e.record, &e);
            if (!added)
                findings.Add(file, "record " + std::to_string(e.record) +
                                       " is filed twice under key " + std::to_string(keyNo) + ": " +
                                       KeyOf(*at->second) + " and " + KeyOf(e));
            // The entry stays in byRecord all the same, as it does reach the record; only what it
            // reaches is wrong.
            if (!RecordHoldsData(entry, data.records[e.record - 1]))
                findings.Add(file, key + " points at record " + std::to_string(e.record) +
                                       ", which " + holds);
        }
        // Empty records need no key and are passed over. One with data that is missing under two
        // key numbers gives two findings, one for each.
        for (long n = 1; n <= count; ++n) {
            if (!RecordHoldsData(entry, data.records[static_cast<std::size_t>(n - 1)])) continue;
            if (!byRecord.count(static_cast<std::uint32_t>(n)))
                findings.Add(file, "record " + std::to_string(n) + " of " + paths.DataPath +
                                       " is not reachable through key " + std::to_string(keyNo));
        }
    }
    for (std::uint32_t n : free) {
        // The range is tested first because a number on the free list may lie outside the file;
        // such a number is passed over here.
        if (n >= 1 && n <= static_cast<std::uint32_t>(count) &&
            RecordHoldsData(entry, data.records[n - 1]))
            findings.Add(file, "record " + std::to_string(n) +
                                   " is on the free-record list but holds data: the next new "
                                   "record would be written over it");
    }
}

// Key 1 the code, key 2 the name key of the record each points at.
void CheckCustomerKeys(const data::FilePaths& paths, const indexkit::IndexCheckReport& index,
                       const DataRecords& data, Findings& findings) {
    for (const indexkit::IndexEntry& e : index.entries) {
        // Only keys 1 and 2 can be formed from a customer record. Entries pointing outside the
        // file were reported by CheckReachable, and skipping them keeps the index below in range.
        if (e.keyNo < 1 || e.keyNo > 2 || e.record < 1 || e.record > data.records.size()) continue;
        const std::string& bytes = data.records[e.record - 1];
        if (installation::HoldsNoCustomer(bytes)) continue;  // reported as such
        const installation::FormedKeys formed = installation::CustomerKeysOf(bytes);
        // With no keys to compare, the reason they could not be formed is the finding. A record
        // filed under both keys is met twice, so it gives that finding twice.
        if (!formed.ok()) {
            findings.Add(paths.IndexPath,
                         "record " + std::to_string(e.record) + ": " + formed.problem);
            continue;
        }
        // The formed keys count from 0 and key numbers from 1: key 2, the name key, is keys[1].
        const std::string& wanted = formed.keys[static_cast<std::size_t>(e.keyNo - 1)];
        if (e.key != wanted)
            findings.Add(paths.IndexPath, "key " + std::to_string(e.keyNo) + " " + KeyOf(e) +
                                              " points at record " + std::to_string(e.record) +
                                              ", whose " + (e.keyNo == 1 ? "code" : "name key") +
                                              " is " + ShownKey(wanted));
    }
}

// Every item key begins with the code of a customer of the customer file.
void CheckItemOwners(const data::FilePaths& paths, const indexkit::IndexCheckReport& index,
                     const std::set<std::string>& customerCodes, Findings& findings) {
    for (const indexkit::IndexEntry& e : index.entries) {
        // Only key 1 is taken to begin with a customer's code.
        if (e.keyNo != 1) continue;
        // Cuts the code from the front of the key, or takes the whole key when it is shorter.
        // ItemKeyCodeOf is applied here and in CustomerCodes, so both sides are compared in the
        // same form.
        const std::string code = data::ItemKeyCodeOf(
            e.key.substr(0, std::min<std::size_t>(e.key.size(), data::kItemKeyCodeLength)));
        if (!customerCodes.count(code))
            findings.Add(paths.IndexPath,
                         "item key " + KeyOf(e) + " (record " + std::to_string(e.record) +
                             ") belongs to no customer: no customer has the code " +
                             ShownKey(code));
    }
}

// Gathers the code of each customer record whose keys can be formed; unused records and those
// without valid keys add nothing. The set is empty when the customer file is not in use, does not
// exist or has a record length it cannot take.
std::set<std::string> CustomerCodes(const installation::Installation& inst, Findings& findings) {
    std::set<std::string> codes;
    const data::FilePaths paths = inst.Paths(data::kCustomerFileEntry);
    if (!inst.InUse(data::kCustomerFileEntry) || !inst.Fs().Exists(paths.DataPath) ||
        !data::TakesRecordLength(data::kCustomerFileEntry, paths.RecordLength))
        return codes;
    for (const std::string& bytes : ReadRecords(inst, paths, findings).records) {
        if (installation::HoldsNoCustomer(bytes)) continue;
        const installation::FormedKeys formed = installation::CustomerKeysOf(bytes);
        if (formed.ok()) codes.insert(data::ItemKeyCodeOf(formed.keys[0]));
    }
    return codes;
}

}  // namespace

void CheckIndexes(const installation::Installation& inst, Findings& findings) {
    // The codes of the customer file, for the item check, taken from the
    // records themselves (their index may be the damaged one).
    std::set<std::string> customerCodes;
    // Lets the customer file be read for its codes only when an item index needs them, and not
    // again after that, even if the set came out empty.
    bool customersKnown = false;
    for (int entry = 1; entry <= data::FileTable::kEntries; ++entry) {
        if (!inst.InUse(entry)) continue;
        const data::FilePaths paths = inst.Paths(entry);
        if (paths.IndexPath.empty() || !inst.Fs().Exists(paths.IndexPath) ||
            !inst.Fs().Exists(paths.DataPath) ||
            !data::TakesRecordLength(entry, paths.RecordLength))
            continue;  // reported with the file table
        // CheckIndex takes Linux paths, so both names are resolved first; the header file's name
        // is derived from that of the index. The findings keep the installation's own spelling.
        const std::string nodePath = inst.Resolve(paths.IndexPath);
        const std::string mapPath = inst.Resolve(indexkit::MapNameFor(paths.IndexPath));
        const indexkit::IndexCheckReport index = indexkit::CheckIndex(nodePath, mapPath);
        for (const std::string& p : index.problems) findings.Add(paths.IndexPath, p);
        // Added before the soundness test, so a damaged index is still listed as checked, with the
        // number of entries that could be had from it.
        findings.checked.push_back(paths.IndexPath + ": " + std::to_string(index.entries.size()) +
                                   " entries");
        if (!index.Sound()) continue;  // its entries cannot be trusted
        const DataRecords data = ReadRecords(inst, paths, findings);
        // With only part of the records, every entry beyond the break would be wrongly reported as
        // past the end of the file.
        if (!data.read) continue;
        CheckReachable(entry, paths, index, data, findings);
        if (entry == data::kCustomerFileEntry) CheckCustomerKeys(paths, index, data, findings);
        // Without customer records that can be read, no item can be matched to its owner.
        if (entry == data::kItemFileEntry &&
            data::TakesRecordLength(data::kCustomerFileEntry,
                                    inst.Paths(data::kCustomerFileEntry).RecordLength)) {
            if (!customersKnown) {
                customerCodes = CustomerCodes(inst, findings);
                customersKnown = true;
            }
            CheckItemOwners(paths, index, customerCodes, findings);
        }
    }
}

}  // namespace kw::kwcheck
