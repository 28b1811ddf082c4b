#pragma once
// The start-up every program runs before its main menu: date check, the
// file table, the workstation number and options, the business identity,
// the printer strings, the key tables, and the release of every file touched.
#include "frame/ProgramContext.h"
#include "frame/ProgramProfile.h"

namespace kw::frame {

// Fills the shared state; the fixed fatal ends throw platform::ProgramEnd
// after putting their message on the screen.
void RunStartup(ProgramContext& ctx, const ProgramProfile& profile);

// The steps of the start-up, in order (RunStartup calls them all).
void CheckSystemDate(ProgramContext& ctx);
void ReadFileTable(ProgramContext& ctx);
void ReadWorkstation(ProgramContext& ctx);
void ReadBusinessIdentity(ProgramContext& ctx, int items);
void SetUpPrinter(ProgramContext& ctx);
void LoadProgramKeyTables(ProgramContext& ctx, int fileNo);

// The city line of the business: city, two blanks, state, four blanks, zip
// (a zip longer than five characters written with a hyphen after the fifth).
std::string CityLine(const std::string& city, const std::string& state, const std::string& zip);
// A station code field as two digits: trimmed, "00" in front, the last two kept.
std::string StationCode(const std::string& field);

}  // namespace kw::frame
