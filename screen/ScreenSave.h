#pragma once
// Saving a screen rectangle into a string and putting it back. The string is
// a 12-character header (zero-based top row, left column, bottom row, right
// column, each right-justified in 3 characters) followed by the cells'
// character and attribute bytes row by row.
#include <string>

#include "screen/Screen.h"

namespace kw::screen {

// When row1 + col1 + row2 + col2 is not 0: saves the rectangle (1-based,
// inclusive) into buffer and leaves the four variables zero-based. When the
// sum is 0: restores the rectangle recorded in buffer and leaves the four
// variables holding its recorded zero-based values. A buffer without a whole
// header and its cells restores nothing.
void SaveRestoreScreen(Screen& s, int& row1, int& col1, int& row2, int& col2, std::string& buffer);
// Saves the rectangle into screen-save slot `slot` (0-4; programs use 1-4).
void SaveScreenSlot(Screen& s, int slot, int row1, int col1, int row2, int col2);
// Restores the rectangle saved in slot `slot`.
void RestoreScreenSlot(Screen& s, int slot);

}  // namespace kw::screen
