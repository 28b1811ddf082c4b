/*
 * Reads the stored statement settings and turns their pitch code into the control string of the
 * printer in use.
 */
#include "stmprt/StatementPitch.h"

namespace kw::stmprt {

std::string PitchFor(std::string_view pitchCode, const print::PrinterStrings& strings) {
    if (pitchCode == "1") return strings.PrnPitchCompressed;
    if (pitchCode == "3") return strings.PrnPitchNormal;
    return strings.PrnPitchElite;
}

data::StatementSettings LoadStmtSettings(screen::Screen& screen, platform::FileSet& files,
                                         const data::FileTable& table, data::Network& network,
                                         const print::PrinterStrings& strings) {
    data::StatementSettings settings = data::ReadStmtSettings(screen, files, table, network);
    // Set after the read, whose result replaces the whole structure. An empty code, as after a
    // failed read, selects the elite string.
    settings.PrintPitch = PitchFor(settings.StmtTexts[2], strings);
    return settings;
}

}  // namespace kw::stmprt
