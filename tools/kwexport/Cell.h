#pragma once
// One cell of an export with what it holds, so that each output form writes it
// as what it is: CSV as its text, a workbook as text, number or date.
#include <string>
#include <vector>

namespace kw::kwexport {

enum class CellKind {
    Text,    // a text: codes, zips and telephone numbers keep their leading zeros
    Count,   // a whole number or a number with no fixed decimals
    Amount,  // money: two decimals
    Date,    // "2026-12-24", or a stored text that is not a date
    Time,    // "14:30", or a stored text that is not a time
};

struct Cell {
    CellKind kind = CellKind::Text;
    std::string text;  // the cell as CSV writes it
    friend bool operator==(const Cell&, const Cell&) = default;
};

using Cells = std::vector<Cell>;

// An export: the field names, then one row of cells per record.
struct Table {
    std::vector<std::string> header;
    std::vector<Cells> rows;
};

}  // namespace kw::kwexport
