#pragma once
// The printer type of a station, read from the workstation table Kw2.Mas the
// way the programs' start-up reads it.
#include "platform/DosFileSystem.h"
#include "platform/Result.h"

namespace kw::kwprint {

// The numeric value of the first of the six codes in record station + 1.
platform::Result<int> StationPrinterType(const platform::DosFileSystem& fs, int station);

// The business name of the installation in the folder (the second item of
// KwB1.Mas, its blanks trimmed); "" when there is none.
std::string InstallationBusinessName(const platform::DosFileSystem& fs);

}  // namespace kw::kwprint
