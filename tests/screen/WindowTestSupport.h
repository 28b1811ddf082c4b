#pragma once
// Windows the window tests run: a numbered menu, a long scrolling list, a
// form and a three-column table, each filled in as the programs fill theirs.
#include <string>
#include <vector>

#include "screen/Video.h"
#include "screen/WindowRecord.h"

namespace kw::screen::testing {

// A menu as the programs build theirs: title padded to 20 in Cells(0, 1),
// items "1 ..." to "n ..." in column 1, style 5, layout 1, no scrolling,
// picking on a typed number.
inline void FillMenu(WindowRecord& w, const std::vector<std::string>& items) {
    w = WindowRecord{};
    w.SizeCells(static_cast<int>(items.size()), 1);
    w.Cell(0, 1) = "Reports Menu        ";
    for (std::size_t i = 0; i < items.size(); ++i) {
        w.Cell(static_cast<int>(i) + 1, 1) = std::to_string(i + 1) + " " + items[i];
    }
    int count = static_cast<int>(items.size());
    w.FirstRow = w.TopRow = 1;
    w.LastRow = w.BottomRow = count;
    w.FirstCol = w.LastCol = w.LeftCol = w.RightCol = 1;
    w.CurRow = w.CurCol = 1;
    w.Style = 5;
    w.Layout = 1;
    w.ScrollAllowed = false;
    w.ScreenTop = 5;
    w.ScreenLeft = 30;
    w.PickOnMatch = true;
}

inline void FillFiveItemMenu(WindowRecord& w) {
    FillMenu(w, {"Customer List", "Labels", "Rolodex Cards", "V.I.P. Cards", "Tickets"});
}

// A list of `rows` rows "Row 1", "Row 2", ... showing `shown` of them,
// scrolling allowed, style 0, layout 1.
inline void FillList(WindowRecord& w, int rows, int shown) {
    w = WindowRecord{};
    w.SizeCells(rows, 1);
    w.Cell(0, 1) = "Customers           ";
    for (int r = 1; r <= rows; ++r) w.Cell(r, 1) = "Row " + std::to_string(r);
    w.FirstRow = w.TopRow = w.CurRow = 1;
    w.LastRow = rows;
    w.BottomRow = shown;
    w.FirstCol = w.LastCol = w.LeftCol = w.RightCol = w.CurCol = 1;
    w.Style = 0;
    w.Layout = 1;
    w.ScrollAllowed = true;
    w.ScreenTop = 4;
    w.ScreenLeft = 10;
}

// A three-row form of one column, field definitions by row.
inline void FillForm(WindowRecord& w) {
    w = WindowRecord{};
    w.SizeCells(3, 1);
    w.Cell(0, 1) = "Options   ";
    w.Cell(1, 1) = "N";
    w.Cell(2, 1) = "N";
    w.Cell(3, 1) = "N";
    w.FirstRow = w.TopRow = w.CurRow = 1;
    w.LastRow = w.BottomRow = 3;
    w.FirstCol = w.LastCol = w.LeftCol = w.RightCol = w.CurCol = 1;
    w.Style = 0;
    w.Layout = 1;
    w.ScreenTop = 6;
    w.ScreenLeft = 20;
    w.FieldAxis = 1;
    for (int i = 1; i <= 3; ++i) w.SetFieldDef(i, "L", 1, 0);
}

// A table of three columns (widths 10, 6 and 5) and three rows, layout 2,
// style 0, at ScreenTop 5, ScreenLeft 10.
inline void FillTable(WindowRecord& w) {
    w = WindowRecord{};
    w.SizeCells(3, 3);
    w.Cell(0, 1) = "Name      ";
    w.Cell(0, 2) = "City  ";
    w.Cell(0, 3) = "Zip  ";
    const char* names[] = {"Adams", "Baker", "Smith"};
    const char* cities[] = {"Boise", "Reno", "Tulsa"};
    const char* zips[] = {"83701", "89501", "74101"};
    for (int r = 1; r <= 3; ++r) {
        w.Cell(r, 0) = std::to_string(r);
        w.Cell(r, 1) = names[r - 1];
        w.Cell(r, 2) = cities[r - 1];
        w.Cell(r, 3) = zips[r - 1];
    }
    w.FirstRow = w.TopRow = w.CurRow = 1;
    w.LastRow = w.BottomRow = 3;
    w.FirstCol = w.LeftCol = w.CurCol = 1;
    w.LastCol = w.RightCol = 3;
    w.Style = 0;
    w.Layout = 2;
    w.ScreenTop = 5;
    w.ScreenLeft = 10;
}

inline unsigned char Ch(int code) { return static_cast<unsigned char>(code); }

}  // namespace kw::screen::testing
