#pragma once
// A small installation for start-up tests: Kw1.Mas, Kw2.Mas, KwB1.Mas and the
// default KW3.MAS, each written as plain bytes so a test can vary one item.
#include <string>
#include <vector>

#include "screen/DefaultKeyTables.h"
#include "support/TempDir.h"

namespace kw::test {

// Kw1.Mas with the customer file in entry 1 and the other 19 entries unused.
inline std::string FileTableText(int entries = 20) {
    std::string text = "\"Customers\",\"C\",\"C\",\"C\",248,\"KWC1.DAT\",2\r\n";
    for (int i = 2; i <= entries; ++i) text += "\"Unused\",\"C\",\"C\",\"C\",0,\"\",0\r\n";
    return text;
}

// Kw2.Mas: 64-byte records, each its text then blanks.
inline std::string StationTable(const std::vector<std::string>& records) {
    std::string bytes;
    for (const auto& r : records) {
        std::string record = r + "\r\n";
        record.resize(64, ' ');
        bytes += record;
    }
    return bytes;
}

inline std::string BusinessText(const std::string& zip = "92835", int items = 15) {
    std::vector<std::string> all = {"\"7\"",  "\"Kingsway Cleaners\"", "\"1480 Harbor Blvd\"",
                                    "\"Suite 3\"", "\" Fullerton \"", "\"CA\"", "\"" + zip + "\"",
                                    "\" (714) 555-0142 \"", "\"\"", "\"\"", "\"\"", "\"\"",
                                    "\"Thirteen\"", "\"Fourteen\"", "\"Fifteen\""};
    std::string text;
    for (int i = 0; i < items && i < static_cast<int>(all.size()); ++i)
        text += all[i] + (i + 1 < items ? "," : "\r\n");
    return text;
}

// Writes the four files; stations 1-3 with printer types 7, 9 and 12.
inline void WriteSmallInstallation(const TempDir& dir) {
    dir.Write("Kw1.Mas", FileTableText());
    dir.Write("Kw2.Mas", StationTable({"3,0,0", "7,0,0,0,0,0", "9,1,2,3,4,5", "12,0,0,0,0,0"}));
    dir.Write("KwB1.Mas", BusinessText());
    dir.Write("KW3.MAS", screen::DefaultKeyTableFile());
}

}  // namespace kw::test
