#pragma once
// The key tables of the field editor, loaded from the key-table file (KW3.MAS).
#include <string>
#include <vector>

namespace kw::screen {

struct KeyEntry {
    std::string code;  // key code text, e.g. "27", "072"
    std::string name;  // key name, e.g. "ESC", "UP"
};

struct KeyTables {
    // tables[i] for table i (index 0 unused); each in ascending order of the
    // code right-justified to 3 characters.
    std::vector<std::vector<KeyEntry>> tables;
    int TableCount() const { return tables.empty() ? 0 : static_cast<int>(tables.size()) - 1; }
};

}  // namespace kw::screen
