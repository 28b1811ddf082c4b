#pragma once
// Loading the key tables of the field editor from the key-table file.
#include <string>

#include "platform/FileSet.h"
#include "screen/KeyTables.h"

namespace kw::screen {

// The tables the programs' fields refer to: up to the tenth.
constexpr int kProgramKeyTables = 10;

// The outcome of a load: when the file ends before all its items are read,
// or holds a count that cannot be one, `found` items were there of `wanted`;
// a file of fewer than kProgramKeyTables tables (`tables`) fails too, since
// the first field that refers to a missing table would end the program.
struct KeyTableLoad {
    bool ok = true;
    int found = 0;
    int wanted = 0;
    int tables = 0;
    explicit operator bool() const { return ok; }
    // Why the load failed, as the start-up says it ("" when it did not).
    std::string Problem(const std::string& fileName) const;
};

// The file: the number of tables T, T entry counts, then for each table its
// entries as pairs of key code text and key name. Read under fileNo and closed;
// the caller releases it from the workstation's network log.
KeyTableLoad LoadKeyTables(KeyTables& tables, platform::FileSet& files, int fileNo,
                           const std::string& fileName);

// The same from the text of a key-table file.
KeyTableLoad ParseKeyTables(KeyTables& tables, const std::string& text);

}  // namespace kw::screen
