/*
 * Writes customers, tickets and departments into their data files. The two indexed files follow
 * one path: an IndexedFileWriter is made for the file-table entry, Create is called once, then
 * each record's packed text and its keys go to Add together. The department table has no index
 * keys and is written by record number through a FileSet. Each writer returns the first failing
 * status and leaves the rest of its records unwritten.
 */
#include "tools/kwdemo/DataFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/DecimalReal.h"
#include "base/ItemList.h"
#include "data/TicketKeys.h"
#include "indexkit/IndexKit.h"
#include "platform/DosFileSystem.h"
#include "platform/FileSet.h"
#include "platform/RecordLocks.h"
#include "tools/kwdemo/ConfigFiles.h"
#include "tools/kwdemo/IndexedFileWriter.h"
#include "tools/kwdemo/NameKey.h"

namespace kw::demo {
namespace {

using platform::Status;

constexpr int kCustomerKeyLength = 10;
constexpr int kTicketKeyLength = 22;

std::string Upper(std::string text) {
    // The cast to unsigned char is needed, as toupper is undefined for the negative values a plain
    // char above 127 may have.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The "further number" of ticket key 1: the drop-in date as YYMMDD.
long DropInDateNumber(const data::TicketRecord& t) {
    // Padding to six characters keeps the substr calls below within range for a short or empty
    // date.
    const std::string d = (t.DropInDate + "      ").substr(0, 6);
    // With the year first, a later date of the same century is a larger number: 122126 becomes
    // 261221. A blank date gives 0.
    return std::atol((d.substr(4, 2) + d.substr(0, 4)).c_str());
}

}  // namespace

Status WriteCustomerFile(const std::string& dir,
                         const std::vector<data::CustomerRecord>& customers) {
    IndexedFileWriter writer(dir, DemoFileEntry(1), kCustomerKeyLength);
    if (auto s = writer.Create(); !s) return s;
    for (const auto& c : customers) {
        std::string record;
        data::PackCustomer(c, record);
        // Key 1 is the code as every reader sees it (a telephone code trimmed,
        // any other code in all its 10 characters), key 2 the name key.
        const std::string code =
            Upper(data::CodeByCodeRule(data::JustifiedText(c.Code, 10, false)));
        if (auto s = writer.Add({code, NameKey(c.LastName, c.FirstName)}, record); !s) return s;
    }
    return Status::Ok();
}

Status WriteTicketFile(const std::string& dir, const std::vector<data::TicketRecord>& tickets) {
    IndexedFileWriter writer(dir, DemoFileEntry(2), kTicketKeyLength);
    if (auto s = writer.Create(); !s) return s;
    for (const auto& t : tickets) {
        std::string record;
        data::PackTicketFields(t, record);
        std::string clerk = t.Text19;
        while (!clerk.empty() && clerk.back() == ' ') clerk.pop_back();
        if (auto s = writer.Add({data::TicketKey1(t, DropInDateNumber(t)), data::TicketKey2(t),
                                 data::TicketKey3(t, clerk)},
                                record);
            !s)
            return s;
    }
    return Status::Ok();
}

const std::array<std::string, 10>& DemoDepartmentNames() {
    static const std::array<std::string, 10> names = {
        "DRY CLEANING", "LAUNDRY", "SHIRTS",    "ALTERATIONS", "LEATHER/SUEDE",
        "DRAPERIES",    "BRIDAL",  "HOUSEHOLD", "STORAGE",     "PRESS ONLY"};
    return names;
}

Status WriteDepartmentTable(const std::string& dir) {
    // Per department: code, name, price factor, short name, twelve monthly
    // piece counts, tax flag, two remarks and the minimum charge.
    static const char* const kShort[] = {"DC", "LD", "SH", "AL", "LS",
                                         "DR", "BR", "HH", "ST", "PR"};
    const FileTableEntry& entry = DemoFileEntry(13);
    platform::DosFileSystem fs({}, dir);
    platform::FileSet files(fs);
    const std::string name = "C:" + entry.name;
    // An earlier table is removed first, so that the ten records start a new file.
    fs.Remove(name);
    if (auto s = files.Open(1, name, platform::FileMode::Random, entry.recordLength); !s) return s;
    for (int d = 0; d < 10; ++d) {
        std::vector<base::Item> items = {
            base::Item(std::to_string(d)), base::Item(DemoDepartmentNames()[d]),
            base::Item(base::DecimalReal::FromText("1")), base::Item(kShort[d])};
        // Made-up counts from 0 to 89 that are the same on every run: department 0 gets 3 * 1 * 7
        // = 21 in month 1 and 252 % 90 = 72 in month 12.
        for (int month = 1; month <= 12; ++month) items.emplace_back(((d + 3) * month * 7) % 90);
        // STORAGE, department 8, is the one department with tax flag 0.
        items.emplace_back(d == 8 ? 0 : 1);
        items.emplace_back("");
        items.emplace_back("");
        items.emplace_back(base::DecimalReal::FromText(d == 3 ? "5" : "2.5"));
        auto record = base::WriteItems(items, static_cast<std::size_t>(entry.recordLength));
        if (!record) return record.status();
        // Record numbers start at 1, so department 0 is record 1 and department 9 is record 10.
        if (auto s = files.WriteRecord(1, d + 1, *record); !s) return s;
    }
    files.Close(1);
    return Status::Ok();
}

}  // namespace kw::demo
