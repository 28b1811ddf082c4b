#pragma once
// Window geometry: column widths, where the visible columns, the label column
// and the frame borders go, and the screen row of each item row.
#include "screen/WindowRecord.h"

namespace kw::screen {

// Screen lines per item row (a RowSpacing of 0 counts as 1).
int RowStep(const WindowRecord& w);
// Screen row of data row `row` (visible or not).
int ItemScreenRow(const WindowRecord& w, int row);
// Rebuilds w.geometry from the headings and the visible rows and columns.
void PlaceWindow(WindowRecord& w);
// True when layout `layout` has a label column (3 and 4).
bool HasLabels(int layout);
// True when layout `layout` shows one heading per column with dividers (2 and 4).
bool HasColumnHeadings(int layout);

}  // namespace kw::screen
