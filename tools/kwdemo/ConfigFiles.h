#pragma once
// The configuration files of a demo installation: the file table Kw1.Mas, the
// workstation table Kw2.Mas, the business identity KwB1.Mas and the key
// tables KW3.MAS.
#include <string>
#include <vector>

#include "platform/Result.h"

namespace kw::demo {

// One data file of the file table.
struct FileTableEntry {
    int entry;
    std::string description;
    std::string name;
    int recordLength;
    int indexKeys;
};

// The data files of the demo installation, by file-table entry.
const std::vector<FileTableEntry>& DemoFileTable();
// The data file of a file-table entry (the first one for an entry not in use).
const FileTableEntry& DemoFileEntry(int entry);

platform::Status WriteConfigFiles(const std::string& dir);

}  // namespace kw::demo
