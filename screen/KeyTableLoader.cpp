/*
 * Parses the key-table file in order: the number of tables, their entry counts, then the code and
 * name pairs. LoadKeyTables fetches the text and ParseKeyTables does the work, counting the items
 * found against those wanted so that Problem can tell a short file from one with too few tables.
 */
#include "screen/KeyTableLoader.h"

#include "base/DecimalReal.h"
#include "base/ItemList.h"

namespace kw::screen {
namespace {

// Bounds that keep a damaged file from asking for absurd tables.
constexpr long kMaxTables = 99;
constexpr long kMaxEntries = 999;

}  // namespace

KeyTableLoad ParseKeyTables(KeyTables& tables, const std::string& text) {
    auto reader = base::ItemReader::ForTextFile(text);
    KeyTableLoad load;
    // Starts at 1 for the table count itself and grows as counts are read: 10 tables of 20 entries
    // want 1 + 10 + 400 = 411 items.
    load.wanted = 1;
    auto next = [&](std::string& item) {
        if (!!reader.AtEnd()) return false;
        item = reader.NextText();
        ++load.found;
        return true;
    };
    auto fail = [&] {
        load.ok = false;
        return load;
    };

    std::string item;
    if (!next(item)) return fail();
    long tableCount = base::DecimalReal::FromText(item).ToInteger();
    if (tableCount < 0 || tableCount > kMaxTables) return fail();
    load.wanted += static_cast<int>(tableCount);

    std::vector<long> counts(tableCount + 1, 0);
    for (long t = 1; t <= tableCount; ++t) {
        if (!next(item)) return fail();
        counts[t] = base::DecimalReal::FromText(item).ToInteger();
        if (counts[t] < 0 || counts[t] > kMaxEntries) return fail();
        load.wanted += static_cast<int>(2 * counts[t]);
    }

    // Filled apart from the caller's tables, which stay untouched if the items run out halfway.
    KeyTables loaded;
    loaded.tables.resize(tableCount + 1);
    for (long t = 1; t <= tableCount; ++t) {
        for (long e = 0; e < counts[t]; ++e) {
            KeyEntry entry;
            if (!next(entry.code) || !next(entry.name)) return fail();
            loaded.tables[t].push_back(std::move(entry));
        }
    }
    tables = std::move(loaded);
    // Set before the check below because Problem reports this number; by then the caller's tables
    // are already replaced, even when the check fails.
    load.tables = static_cast<int>(tableCount);
    if (tableCount < kProgramKeyTables) return fail();
    return load;
}

std::string KeyTableLoad::Problem(const std::string& fileName) const {
    if (ok) return "";
    if (found >= wanted && tables < kProgramKeyTables)
        return "File " + fileName + " Holds " + std::to_string(tables) + " Key Tables; " +
               std::to_string(kProgramKeyTables) + " Are Used";
    return "File " + fileName + " Holds " + std::to_string(found) + " Of " +
           std::to_string(wanted) + " Items";
}

KeyTableLoad LoadKeyTables(KeyTables& tables, platform::FileSet& files, int fileNo,
                           const std::string& fileName) {
    // Stays empty when the file cannot be opened or read, and is parsed all the same.
    std::string text;
    if (files.Open(fileNo, fileName, platform::FileMode::Input)) {
        if (auto content = files.ReadAll(fileNo); content) text = std::move(content.value());
        files.Close(fileNo);
    }
    return ParseKeyTables(tables, text);
}

}  // namespace kw::screen
