#pragma once
// Storing the value typed into a form cell, formatted for its field.
#include <string_view>

#include "screen/Screen.h"

namespace kw::screen {

// Sets Cells(row, col) from LastEntry: a date ("D") in its mm/dd/yy form;
// texts ("A", "L", "K") justified in width ("R" right, "C" centred,
// otherwise left); numbers ("F", "R", "PF", "PR", "I", "PI") rounded and
// right-justified (width + 1 places for the signed types), "PF"/"PR" of
// width 0 only from the decimal point on. Any other type stores LastEntry as
// it stands.
void StoreFieldValue(Screen& s, int row, int col, std::string_view type, int width, int decimals,
                     std::string_view justification);

}  // namespace kw::screen
