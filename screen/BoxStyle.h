#pragma once
// Box-character sets, the colour schemes of the twelve window styles, and
// boxes drawn in the frame attribute.
#include "screen/Screen.h"

namespace kw::screen {

// The attribute codes a window style draws with.
struct StyleColours {
    int frame = 0;
    int title = 1;
    int bar = 2;
    int item = 1;
};

// Loads box-character set style mod 4 (0 double, 1 single, 2 double vertical
// with single horizontal, 3 single vertical with double horizontal).
void SelectBoxStyle(Screen& s, int style);
// A box (DrawFrame) in attribute code 0, or in the current attribute when
// EchoOn is false; EchoOn is true again afterwards.
void DrawBox(Screen& s, int row1, int col1, int row2, int col2, int joined);
// The colour scheme of style 0-11 (a style beyond them draws as style 0).
StyleColours StyleColoursOf(int style);
// The divider between columns: 186 for even styles, 179 for odd ones.
char DividerChar(int style);

}  // namespace kw::screen
