#include "tools/kwdemo/DataFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "data/DecimalReal.h"
#include "data/IndexKit.h"
#include "data/ItemList.h"
#include "data/TicketKeys.h"
#include "platform/DosFileSystem.h"
#include "platform/FileSet.h"
#include "platform/RecordLocks.h"
#include "tools/kwdemo/ConfigFiles.h"
#include "tools/kwdemo/NameKey.h"

namespace kw::demo {
namespace {

using platform::Status;

constexpr int kCustomerKeyLength = 10;
constexpr int kTicketKeyLength = 22;
constexpr int kDataFileNo = 1;
constexpr int kIndexFileNo = 1;

const FileTableEntry& EntryOf(int entry) {
    for (const auto& e : DemoFileTable())
        if (e.entry == entry) return e;
    return DemoFileTable().front();
}

std::string IndexNameOf(const std::string& dataName) {
    return "C:" + dataName.substr(0, dataName.find('.') + 1) + "IDX";
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A data file and its index made anew: the index created empty by the kit,
// each record inserted with its keys and written where the kit puts it.
class IndexedFileWriter {
  public:
    IndexedFileWriter(const std::string& dir, const FileTableEntry& entry, int keyLength)
        : fs_({}, dir), files_(fs_), kit_(fs_, locks_), entry_(entry), keyLength_(keyLength) {}
    ~IndexedFileWriter() {
        Send("K\\" + std::to_string(kIndexFileNo));
        files_.CloseAll();
    }

    Status Create() {
        const std::string dataName = "C:" + entry_.name;
        fs_.Remove(dataName);
        if (auto s =
                files_.Open(kDataFileNo, dataName, platform::FileMode::Random, entry_.recordLength);
            !s)
            return s;
        int result =
            Send("C\\" + IndexNameOf(entry_.name) + "\\" + std::to_string(keyLength_) + "\\" +
                 std::to_string(entry_.indexKeys) + "\\A\\" + std::to_string(kIndexFileNo));
        if (result != 0) return Failed("creating the index", result);
        return Status::Ok();
    }

    Status Add(const std::vector<std::string>& keys, const std::string& record) {
        std::string insert = "I\\" + std::to_string(kIndexFileNo);
        for (const auto& k : keys) insert += "\\" + k;
        int result = Send(insert);
        if (result != 0) return Failed("inserting " + keys.front(), result);
        if (recordNo_ < 1 || recordNo_ > 32766)
            return Status::Fail(entry_.name + ": record number " + std::to_string(recordNo_) +
                                " out of range");
        return files_.WriteRecord(kDataFileNo, recordNo_, record);
    }

  private:
    int Send(std::string command) {
        int result = 0, offset = 0;
        kit_.Command(command, result, recordNo_, offset);
        return result;
    }
    Status Failed(const std::string& what, int result) const {
        return Status::Fail(entry_.name + ": index kit result " + std::to_string(result) + " " +
                            what);
    }

    platform::DosFileSystem fs_;
    platform::FileSet files_;
    platform::RecordLocks locks_;
    data::IndexKit kit_;
    const FileTableEntry& entry_;
    int keyLength_;
    int recordNo_ = 0;
};

// The "further number" of ticket key 1: the drop-in date as YYMMDD.
long DropInDateNumber(const data::TicketRecord& t) {
    const std::string d = (t.DropInDate + "      ").substr(0, 6);
    return std::atol((d.substr(4, 2) + d.substr(0, 4)).c_str());
}

}  // namespace

Status WriteCustomerFile(const std::string& dir,
                         const std::vector<data::CustomerRecord>& customers) {
    IndexedFileWriter writer(dir, EntryOf(1), kCustomerKeyLength);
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
    IndexedFileWriter writer(dir, EntryOf(2), kTicketKeyLength);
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
    const FileTableEntry& entry = EntryOf(13);
    platform::DosFileSystem fs({}, dir);
    platform::FileSet files(fs);
    const std::string name = "C:" + entry.name;
    fs.Remove(name);
    if (auto s = files.Open(1, name, platform::FileMode::Random, entry.recordLength); !s) return s;
    for (int d = 0; d < 10; ++d) {
        std::vector<data::Item> items = {
            data::Item(std::to_string(d)), data::Item(DemoDepartmentNames()[d]),
            data::Item(data::DecimalReal::FromText("1")), data::Item(kShort[d])};
        for (int month = 1; month <= 12; ++month) items.emplace_back(((d + 3) * month * 7) % 90);
        items.emplace_back(d == 8 ? 0 : 1);
        items.emplace_back("");
        items.emplace_back("");
        items.emplace_back(data::DecimalReal::FromText(d == 3 ? "5" : "2.5"));
        auto record = data::WriteItems(items, static_cast<std::size_t>(entry.recordLength));
        if (!record) return record.status();
        if (auto s = files.WriteRecord(1, d + 1, *record); !s) return s;
    }
    files.Close(1);
    return Status::Ok();
}

}  // namespace kw::demo
