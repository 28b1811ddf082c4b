/*
 * Builds the four configuration files of a demo installation and holds the table that says which
 * data files it has. WriteConfigFiles puts each file together in memory from item lists and hands
 * it to WriteFile, so a record that cannot be encoded stops the work before its file is opened.
 * The files are written one after another, and the first failure is returned with the earlier
 * files left in place. The same table serves the writers of the data files through DemoFileEntry,
 * which keeps names and record lengths in line with Kw1.Mas.
 */
#include "tools/kwdemo/ConfigFiles.h"

#include <vector>

#include "base/ItemList.h"
#include "platform/DosFileSystem.h"
#include "platform/FileSet.h"
#include "screen/DefaultKeyTables.h"

namespace kw::demo {
namespace {

using base::Item;

constexpr int kStationRecordLength = 64;

// Printer types of the demo stations: a PCL laser printer, a dot-matrix
// printer with the common escape set, and a plain printer.
const int kStationPrinters[] = {7, 9, 12};

// Writes a whole file of the installation directory.
platform::Status WriteFile(const std::string& dir, const std::string& name,
                           const std::string& bytes) {
    platform::DosFileSystem fs({}, dir);
    platform::FileSet files(fs);
    if (auto opened = files.Open(1, name, platform::FileMode::Output, 0, platform::Links::Refuse);
        !opened)
        return opened;
    auto written = files.Write(1, bytes);
    files.Close(1);
    return written;
}

// A length of 64 is passed for the records of Kw2.Mas, and 0 for the files that have no fixed
// record length.
platform::Result<std::string> Record(const std::vector<Item>& items, std::size_t length) {
    return base::WriteItems(items, length);
}

}  // namespace

const std::vector<FileTableEntry>& DemoFileTable() {
    // Static, so the references and pointers handed out stay valid for the whole run. Entry
    // numbers must lie within 1 to 20, or WriteConfigFiles leaves the file out of Kw1.Mas.
    static const std::vector<FileTableEntry> table = {
        {1, "Customer Master", "KWC1.DAT", 248, 2},
        {2, "Tickets", "KWR1.DAT", 256, 3},
        {8, "A/R Items", "KWA1.DAT", 128, 1},
        {13, "Departments", "KWP1.DAT", 160, 0},
        {14, "A/R Rates", "KWA4.DAT", 128, 0},
        {15, "A/R Limits", "KWA5.DAT", 128, 0},
        {16, "A/R Terms", "KWA2.DAT", 128, 0},
        {17, "Statement Messages", "KWA7.DAT", 256, 0},
        {19, "Statement Settings", "KWS1.DAT", 128, 0},
    };
    return table;
}

const FileTableEntry& DemoFileEntry(int entry) {
    for (const auto& e : DemoFileTable())
        if (e.entry == entry) return e;
    return DemoFileTable().front();
}

platform::Status WriteConfigFiles(const std::string& dir) {
    // Kw1.Mas: 20 entries of 7 items each, one entry a line.
    std::string fileTable;
    for (int entry = 1; entry <= 20; ++entry) {
        std::vector<Item> items;
        const FileTableEntry* used = nullptr;
        for (const auto& e : DemoFileTable())
            if (e.entry == entry) used = &e;
        if (used) {
            items = {Item(used->description),
                     Item("C"),
                     Item("C"),
                     Item("C"),
                     Item(used->recordLength),
                     Item(used->name),
                     Item(used->indexKeys)};
        } else {
            // A number not in use still gets its seven items, because an entry is found by its
            // place: without the fillers for 3 to 7, the A/R items of entry 8 would move up to
            // third.
            items = {Item("Unused"), Item("C"), Item("C"), Item("C"), Item(0), Item(""), Item(0)};
        }
        auto line = Record(items, 0);
        if (!line) return line.status();
        fileTable += *line;
    }
    if (auto s = WriteFile(dir, "Kw1.Mas", fileTable); !s) return s;

    // Kw2.Mas: record 1 the station count, then one record of six codes a station.
    const int stations = static_cast<int>(std::size(kStationPrinters));
    std::string stationTable;
    auto first = Record({Item(stations), Item(0), Item(0)}, kStationRecordLength);
    if (!first) return first.status();
    stationTable += *first;
    for (int printer : kStationPrinters) {
        auto record = Record({Item(printer), Item(0), Item(0), Item(0), Item(0), Item(0)},
                             kStationRecordLength);
        if (!record) return record.status();
        stationTable += *record;
    }
    if (auto s = WriteFile(dir, "Kw2.Mas", stationTable); !s) return s;

    // KwB1.Mas: the business identity, fifteen items.
    auto business = Record(
        {Item("1"), Item("Kingsway Cleaners"), Item("1480 Harbor Boulevard"), Item("Suite 3"),
         Item("Fullerton"), Item("CA"), Item("928354417"), Item(" (714) 555-0142 "), Item(""),
         Item(""), Item(""), Item(""), Item("Thank You For Your Business"),
         Item("Payment Due On Receipt"), Item("Questions? Call The Office")},
        0);
    if (!business) return business.status();
    if (auto s = WriteFile(dir, "KwB1.Mas", *business); !s) return s;

    return WriteFile(dir, "KW3.MAS", screen::DefaultKeyTableFile());
}

}  // namespace kw::demo
