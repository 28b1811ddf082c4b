#pragma once
// Loading the key tables of the field editor from the key-table file.
#include <string>

#include "platform/FileSet.h"
#include "screen/KeyTables.h"

namespace kw::screen {

// The outcome of a load: when the file ends before all its items are read,
// or holds a count that cannot be one, `found` items were there of `wanted`.
struct KeyTableLoad {
    bool ok = true;
    int found = 0;
    int wanted = 0;
    explicit operator bool() const { return ok; }
};

// The file: the number of tables T, T entry counts, then for each table its
// entries as pairs of key code text and key name. Read under fileNo and closed;
// the caller releases it from the workstation's network log.
KeyTableLoad LoadKeyTables(KeyTables& tables, platform::FileSet& files, int fileNo,
                           const std::string& fileName);

// The same from the text of a key-table file.
KeyTableLoad ParseKeyTables(KeyTables& tables, const std::string& text);

}  // namespace kw::screen
