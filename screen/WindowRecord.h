#pragma once
// The window record: the one shared description of the next menu or form,
// and the four screen-save slots.
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kw::screen {

// Where the last full draw put the window. Private to the window library,
// rebuilt at every full draw.
struct WindowGeometry {
    std::vector<int> colWidth;   // per data column: display width (length of its heading)
    std::vector<int> colScreen;  // per visible data column: screen column of its text
    int labelWidth = 0;          // label column width (layouts 3 and 4), 0 otherwise
    int leftBorder = 0;          // screen column of the left border
    int rightBorder = 0;         // screen column of the right border
    int bottomBorder = 0;        // screen row of the bottom border
    int frameAttr = 0;           // attribute codes of the style's colour scheme
    int titleAttr = 1;
};

struct WindowRecord {
    // Cells[row][col]: row 0 the column headings, column 0 the row labels,
    // Cells(0, 0) the heading of the label column, Cells(0, 1) the title of a
    // single-column window. A cell beginning (leading blanks aside) with
    // character 1 cannot be edited in a form.
    std::vector<std::vector<std::string>> Cells;
    int FirstRow = 1, LastRow = 1;
    int FirstCol = 1, LastCol = 1;
    int TopRow = 1, BottomRow = 1;  // data rows shown
    int LeftCol = 1, RightCol = 1;  // data columns shown
    int CurRow = 1, CurCol = 1;     // the current cell; CurRow 0 after Esc
    int ScreenTop = 3;              // row between heading area and items
    int ScreenLeft = 2;             // column of the first visible column's text
    int RowSpacing = 1;             // screen lines per item row (0 counts as 1)
    int Style = 0;                  // 0-11: box set (Style mod 4) and colour scheme
    int Layout = 1;                 // -2 to 4
    int ItemAttr = 1, BarAttr = 2;  // set from Style at every draw
    bool ScrollAllowed = false;
    bool PickOnMatch = false;
    int FieldAxis = 1;  // 1: FieldDefs indexed by CurRow, 2: by CurCol
    // FieldDefs[i][1..4]: type, width (digits), decimals (digits), justification.
    std::vector<std::array<std::string, 5>> FieldDefs;
    int WindowIndex = 0;
    bool EdgeExit = false;
    int CellScreenRow = 0, CellScreenCol = 0;  // screen position of the current cell's text
    WindowGeometry geometry;

    // Sizes Cells to rows 0..lastRow + 1 and columns 0..lastCol + 1, all empty.
    void SizeCells(int lastRow, int lastCol) {
        Cells.assign(static_cast<std::size_t>(lastRow + 2),
                     std::vector<std::string>(static_cast<std::size_t>(lastCol + 2)));
    }
    // The text of a cell; "" for a cell outside the grid.
    const std::string& CellText(int row, int col) const {
        static const std::string none;
        if (row < 0 || col < 0 || row >= static_cast<int>(Cells.size())) return none;
        const auto& line = Cells[static_cast<std::size_t>(row)];
        return col < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(col)] : none;
    }
    // A cell to write; the grid grows to hold it.
    std::string& Cell(int row, int col) {
        if (row >= static_cast<int>(Cells.size())) Cells.resize(static_cast<std::size_t>(row + 1));
        auto& line = Cells[static_cast<std::size_t>(row)];
        if (col >= static_cast<int>(line.size())) line.resize(static_cast<std::size_t>(col + 1));
        return line[static_cast<std::size_t>(col)];
    }
    // The field definition of field index i, column 1-4; "" when not defined.
    const std::string& FieldDef(int index, int column) const {
        static const std::string none;
        if (index < 0 || index >= static_cast<int>(FieldDefs.size()) || column < 1 || column > 4)
            return none;
        return FieldDefs[static_cast<std::size_t>(index)][static_cast<std::size_t>(column)];
    }
    // Sets field index i (FieldDefs grows to hold it).
    void SetFieldDef(int index, std::string type, int width, int decimals,
                     std::string justification = "") {
        if (index >= static_cast<int>(FieldDefs.size()))
            FieldDefs.resize(static_cast<std::size_t>(index + 1));
        FieldDefs[static_cast<std::size_t>(index)] = {"", std::move(type), std::to_string(width),
                                                      std::to_string(decimals),
                                                      std::move(justification)};
    }
};

// Program-wide screen-save strings for nested saves; the programs use slots 1-4
// (slot 0 is also there).
struct ScreenSaves {
    std::array<std::string, 5> slots;
};

}  // namespace kw::screen
