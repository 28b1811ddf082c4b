#pragma once
// The statement settings as the statement program uses them: read from their
// file, with the pitch string chosen for this workstation's printer.
#include <string>
#include <string_view>

#include "data/FileTable.h"
#include "data/Network.h"
#include "data/StatementSettings.h"
#include "platform/FileSet.h"
#include "print/PrinterControl.h"
#include "screen/Screen.h"

namespace kw::stmprt {

// The pitch string for StmtTexts(2): "1" compressed, "3" normal, anything else
// 12 characters per inch.
std::string PitchFor(std::string_view pitchCode, const print::PrinterStrings& strings);

// LoadStmtSettings: the settings file read (a file error gives empty settings),
// then PrintPitch chosen from StmtTexts(2).
data::StatementSettings LoadStmtSettings(screen::Screen& screen, platform::FileSet& files,
                                         const data::FileTable& table, data::Network& network,
                                         const print::PrinterStrings& strings);

}  // namespace kw::stmprt
