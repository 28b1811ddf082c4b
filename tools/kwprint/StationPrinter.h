#pragma once
// The printer type of a station, read from the workstation table Kw2.Mas the
// way the programs' start-up reads it.
#include "platform/DosFileSystem.h"
#include "platform/Result.h"

namespace kw::kwprint {

// The numeric value of the first of the six codes in record station + 1.
platform::Result<int> StationPrinterType(const platform::DosFileSystem& fs, int station);

}  // namespace kw::kwprint
