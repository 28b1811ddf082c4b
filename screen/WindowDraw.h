#pragma once
// Drawing the window described by the window record: the full draw (frame,
// headings, item area), the items, and the current cell alone (the bar).
#include "screen/Screen.h"

namespace kw::screen {

// Full draw: places the window, takes ItemAttr and BarAttr from Style, draws
// the frame and heading line of the layout, paints the item area when
// ItemAttr > 1, then draws the items.
void DrawWindow(Screen& s);
// The column headings and dividers (layouts 2 and 4), the row labels and the
// cells of the visible rows and columns; the current cell in BarAttr.
void DrawItems(Screen& s);
// The divider and text of the current cell only, in attribute code attr; also
// records the cell's screen position. Nothing when the cell is not shown.
void DrawCurrentCell(Screen& s, int attr);

}  // namespace kw::screen
