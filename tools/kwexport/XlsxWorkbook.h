#pragma once
// An export as a spreadsheet workbook (xlsx, written with libxlsxwriter): one
// sheet, a bold header row that stays in view, columns as wide as their
// cells, each cell as what it holds: texts always as text (a leading zero or
// a leading "=" kept as typed, never a number or a formula), amounts as
// numbers with two decimals, counts as numbers, dates as dates.
#include <string>

#include "platform/Result.h"
#include "tools/kwexport/Cell.h"

namespace kw::kwexport {

// Writes the table as the workbook file at path (replacing it).
platform::Status WriteXlsxWorkbook(const std::string& path, const std::string& sheetName,
                                   const Table& table);

}  // namespace kw::kwexport
