#pragma once
// The drive routines: the drive letter travels in the first character of a
// string that already holds at least one character.
#include <string>

#include "platform/DosFileSystem.h"

namespace kw::screen {

void GetCurrentDrive(const platform::DosFileSystem& fs, std::string& drive);
void SelectDrive(platform::DosFileSystem& fs, const std::string& drive);
// The first character of name becomes the letter of the first drive from C:
// upwards holding a matching file, or "?" when none does.
void FindFileDrive(const platform::DosFileSystem& fs, std::string& name);

}  // namespace kw::screen
