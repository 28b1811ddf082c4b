#pragma once
// Reading the configuration files of the current directory at start-up, and
// the fixed ends a missing or short one brings.
#include <string>
#include <vector>

#include "frame/ProgramContext.h"

namespace kw::frame {

// CheckFileExists: returns when the file named by CurrentFileName exists;
// otherwise blanks the screen, writes "File <name> Not Found" at row 10,
// column 10 and ends the program.
void CheckFileExists(ProgramContext& ctx);

// Opens a text configuration file under file number 1 and reads its whole
// text ("" when it cannot be opened or read); the file stays open until
// CloseConfigFile.
std::string OpenConfigText(ProgramContext& ctx, const std::string& fileName);
// Closes file number 1 and releases the configuration file.
void CloseConfigFile(ProgramContext& ctx, const std::string& fileName);

// Reads the first `count` items of a text configuration file, then closes
// and releases it. A file holding fewer items ends the program with a
// message naming the file and how many items it holds.
using ConfigItems = std::vector<std::string>;
ConfigItems ReadConfigItems(ProgramContext& ctx, const std::string& fileName, int count);

// The fixed end for a configuration file that ends before its items are all read.
[[noreturn]] void EndShortConfigFile(ProgramContext& ctx, const std::string& fileName, int found,
                                     int wanted, const std::string& what = "Items");
// The fixed end for a configuration file whose content cannot be run with.
[[noreturn]] void EndOnBadConfigFile(ProgramContext& ctx, const std::string& message);

}  // namespace kw::frame
