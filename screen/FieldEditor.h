#pragma once
// The field editor: every keyboard entry of the system. A field has a screen
// position (column first, then row), a type ("K", "L", "A", "D", "PI", "I",
// "PF", "PR", "F", "R"), a width and decimals; the result is in LastEntry.
#include <string>
#include <string_view>

#include "screen/Screen.h"

namespace kw::screen {

// Empties LastEntry, then runs EditField.
void InputField(Screen& s, int col, int row, std::string_view type, int width, int decimals);
// The editor; the first character of LastEntry, if any, is the first keystroke.
void EditField(Screen& s, int col, int row, std::string_view type, int width, int decimals);
// Searches the active key tables (ExitKeyTables) in order; found is set by the caller beforehand.
void LookupExitKey(Screen& s, const std::string& code, std::string& name, bool& found);
// Searches one key table; a table beyond those loaded ends the program.
void SearchKeyTable(Screen& s, const std::string& code, std::string& name, int table, bool& found);

}  // namespace kw::screen
