/*
 * Reads customers, tickets or items of an installation into a table of cells. An export normally
 * walks an index and takes the records in key order; a customer query lets the sort kit pick and
 * order the record numbers instead. Both ways hand the numbers to RecordRows, which reads each
 * record and has a row maker turn its bytes into cells. One unreadable record costs a warning and
 * its row, while a damaged index or a data file shorter than its index ends the export with an
 * error.
 */
#include "tools/kwexport/Exports.h"

#include <cstdint>
#include <functional>

#include "cusrep/ReportRun.h"
#include "data/ArItem.h"
#include "data/CustomerFile.h"
#include "data/TicketRecord.h"
#include "indexkit/IndexKit.h"
#include "platform/FileSet.h"
#include "platform/RecordLocks.h"
#include "platform/SharedFiles.h"
#include "sortkit/SortKit.h"
#include "tools/installation/IndexWalk.h"
#include "tools/kwexport/CustomerQuery.h"
#include "tools/kwexport/RecordCells.h"

namespace kw::kwexport {
namespace {

// Both numbers can be 1 because the data file is opened in the FileSet of RecordRows and the index
// through the kit.
constexpr int kDataFileNo = 1;
constexpr int kIndexFileNo = 1;
constexpr int kTicketFileEntry = 2;
constexpr int kTicketWalkKey = 2;  // kind digit + customer code + ticket number

using RowMaker = std::function<Cells(int record, const std::string& key, const std::string& bytes)>;

// Reads the records the index (or a list) names and appends their rows.
class RecordRows {
  public:
    // The paths and the outcome are held by reference and must outlive this object; the callers
    // declare both before it. Open must succeed before Held or Add is called.
    RecordRows(installation::Installation& inst, const data::FilePaths& paths, ExportOutcome& out)
        : files_(inst.Fs()), paths_(paths), out_(out) {}

    platform::Status Open() {
        if (auto s = files_.Open(kDataFileNo, paths_.DataPath, platform::FileMode::RandomRead,
                                 paths_.RecordLength);
            !s)
            return platform::Status::Fail("cannot open " + paths_.DataPath + ": " + s.message());
        return platform::Status::Ok();
    }
    // The records the data file holds, waited for a moment while fewer than
    // `named` (a station may be writing the record it was just handed).
    long Held(long named) const { return files_.RecordCountReaching(kDataFileNo, named); }

    // A failed read is noted in the warnings and the export goes on, so the table may have fewer
    // rows than the index has entries.
    void Add(int record, const std::string& key, const RowMaker& make) {
        auto bytes = files_.ReadRecord(kDataFileNo, record);
        if (!bytes) {
            out_.warnings.push_back(paths_.DataPath + ": record " + std::to_string(record) +
                                    " cannot be read (" + bytes.message() + "); left out");
            return;
        }
        out_.table.rows.push_back(make(record, key, *bytes));
    }

  private:
    platform::FileSet files_;
    const data::FilePaths& paths_;
    ExportOutcome& out_;
};

// Tested before any file is opened. The index path matters just for a walk; the query way passes
// false, as it does not open the index.
platform::Status CheckEntry(const installation::Installation& inst, int entry,
                            const data::FilePaths& paths, bool indexed) {
    if (!inst.InUse(entry))
        return platform::Status::Fail("entry " + std::to_string(entry) +
                                      " of the file table is not in use");
    if (indexed && paths.IndexPath.empty())
        return platform::Status::Fail(paths.DataPath + " has no index in the file table");
    return platform::Status::Ok();
}

// Every record the index reaches under keyNo, in key order.
platform::Result<ExportOutcome> ExportByIndex(installation::Installation& inst, int entry,
                                              int keyNo, std::vector<std::string> header,
                                              const RowMaker& make) {
    const data::FilePaths paths = inst.Paths(entry);
    if (auto s = CheckEntry(inst, entry, paths, true); !s) return platform::Error{s.message()};
    ExportOutcome out;
    // The header is set first, so an index without entries still gives a table with its field
    // names.
    out.table.header = std::move(header);
    RecordRows rows(inst, paths, out);
    if (auto s = rows.Open(); !s) return platform::Error{s.message()};

    platform::RecordLocks locks;
    indexkit::IndexKit kit(inst.Fs(), locks);
    data::IndexKitAdapter<indexkit::IndexKit> port(kit);
    installation::IndexWalk walk(port, inst.Fs(), kIndexFileNo);
    // The causes are tried from the most telling to the least: damage found by the walk, then a
    // link the kit refused, then the bare index code. r stays in scope through the whole chain.
    if (int r = walk.Open(paths.IndexPath); r != 0 && !walk.Damage().empty())
        return platform::Error{"the index " + paths.IndexPath + " is damaged: " + walk.Damage() +
                               " (run kwidx check " + paths.IndexPath + ")"};
    else if (r != 0 && !kit.RefusedLink().empty())
        return platform::Error{"cannot open the index " + paths.IndexPath + ": " +
                               platform::LinkRefusal(kit.RefusedLink())};
    else if (r != 0)
        return platform::Error{"cannot open the index " + paths.IndexPath + " (index code " +
                               std::to_string(r) + ")"};
    // Compares the highest record number in the index with what the data file holds, before any
    // row is made. With 12 records held and record 15 named, the export is refused as a whole
    // instead of giving a table with gaps.
    if (const long held = rows.Held(walk.HighestRecord()); held < walk.HighestRecord())
        return platform::Error{paths.DataPath + " holds " + std::to_string(held) + " records, " +
                               paths.IndexPath + " names " + std::to_string(walk.HighestRecord()) +
                               ": the data file was cut short"};
    // The callback returns true even when Add left a record out, so one bad record does not end
    // the walk.
    int r = walk.Walk(keyNo, [&](const std::string& key, int record) {
        rows.Add(record, key, make);
        return true;
    });
    // Rows already gathered are dropped with the outcome, so a walk that breaks off does not pass
    // for a full export.
    if (r != 0)
        return platform::Error{"the index " + paths.IndexPath + " is damaged (index code " +
                               std::to_string(r) + " while walking key " + std::to_string(keyNo) +
                               ")"};
    return out;
}

// The key is ignored, as the cells come from the record alone; this lets ExportSelection use the
// same row maker without having a key.
Cells CustomerRow(int record, const std::string&, const std::string& bytes) {
    data::CustomerRecord customer;
    data::UnpackCustomer(bytes, customer);
    return CustomerCells(record, customer);
}

// The customers the report's sort kit command selects, in its order.
platform::Result<ExportOutcome> ExportSelection(installation::Installation& inst,
                                                const ExportRequest& request) {
    // The conditions are checked before any file is touched, so a misspelt field is reported
    // first.
    auto choices = ChoicesFor(request.where, request.order);
    if (!choices) return platform::Error{choices.message()};
    const data::FilePaths paths = inst.Paths(data::kCustomerFileEntry);
    if (auto s = CheckEntry(inst, data::kCustomerFileEntry, paths, false); !s)
        return platform::Error{s.message()};
    // The command is built by the report's own code from the same choices, which is what keeps the
    // selection and order equal to the report's.
    const std::string command = cusrep::BuildSortCommand(
        *choices, paths.DataPath, paths.RecordLength,
        cusrep::ResultFileName(paths.DataPath, request.workstationTag), request.workstationTag);
    std::vector<std::uint16_t> selected;
    // The record numbers come back in memory in sorted order, 16 bits each, so this way reaches
    // records up to 65535.
    const int error = sortkit::SortRecordNumbers(inst.Fs(), command, selected);
    if (error != 0)
        return platform::Error{"the sort kit cannot select the customers (error " +
                               std::to_string(error) + ")"};
    ExportOutcome out;
    out.table.header = CustomerHeader();
    RecordRows rows(inst, paths, out);
    if (auto s = rows.Open(); !s) return platform::Error{s.message()};
    // The rows follow the order of the numbers; sorting them again would undo --order.
    for (std::uint16_t record : selected) rows.Add(record, "", CustomerRow);
    return out;
}

}  // namespace

platform::Result<ExportOutcome> Export(installation::Installation& inst,
                                       const ExportRequest& request) {
    // Either option alone makes a query: --order without --where still goes through the sort kit,
    // with the fixed status condition in force.
    const bool query = !request.where.empty() || !request.order.empty();
    switch (request.kind) {
        case ExportKind::Customers:
            if (query) return ExportSelection(inst, request);
            return ExportByIndex(inst, data::kCustomerFileEntry, 1, CustomerHeader(), CustomerRow);
        case ExportKind::Tickets:
            // A query on tickets or items leaves the switch for the error at the end. The command
            // line parser refuses it too; this covers a request built in another way.
            if (query) break;
            return ExportByIndex(inst, kTicketFileEntry, kTicketWalkKey, TicketHeader(),
                                 [](int record, const std::string&, const std::string& bytes) {
                                     return TicketCells(record, data::ReadTicketFields(bytes));
                                 });
        case ExportKind::Items:
            if (query) break;
            return ExportByIndex(inst, data::kItemFileEntry, 1, ItemHeader(),
                                 [](int record, const std::string& key, const std::string& bytes) {
                                     // Unlike the other row makers this one uses the index key,
                                     // which goes into the cells together with the decoded record.
                                     return ItemCells(record, {key, data::DecodeItemRecord(bytes)});
                                 });
    }
    return platform::Error{"--where and --order select customers only"};
}

}  // namespace kw::kwexport
