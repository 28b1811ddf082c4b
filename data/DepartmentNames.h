#pragma once
// The department names: the second item of each of the ten records of the
// department table (file-table entry 13).
#include <array>
#include <string>

#include "data/FileTable.h"
#include "data/Network.h"
#include "platform/FileSet.h"
#include "screen/Screen.h"

namespace kw::data {

constexpr int kDepartmentTableEntry = 13;
constexpr int kDepartments = 10;

// DepartmentNames(1) to (10); index 0 unused.
using DepartmentNames = std::array<std::string, kDepartments + 1>;

// Opens the table under fileNo, reads records 1-10, releases and closes it.
// A file that cannot be opened or a record that cannot be read is reported
// as a file error and gives empty names.
DepartmentNames LoadDepartmentNames(screen::Screen& s, const FileTable& table,
                                    platform::FileSet& files, Network& network, int fileNo);

}  // namespace kw::data
