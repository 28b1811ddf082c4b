#pragma once
// The text of CSV cells (RFC 4180): the stored bytes of a field turned into
// UTF-8 cells, and rows of cells quoted where they must be.
#include <string>
#include <string_view>
#include <vector>

#include "base/DecimalReal.h"
#include "tools/kwexport/Cell.h"

namespace kw::kwexport {

// A text field: blanks (and NUL padding) trimmed at both ends, code page 437
// converted to UTF-8.
std::string TextCell(std::string_view stored);
// A number as a plain decimal with a point: "1234.56", "-12", "0.5", "0".
std::string NumberCell(const base::DecimalReal& value);
// A six-digit MMDDYY date as 2026-12-24 (two-digit years through the century
// window); "" when blank. A text that is not a date is kept as it stands
// (trimmed), never guessed at.
std::string DateCell(std::string_view date6);
// A date field that carries more after its six date digits (a time "HHMM",
// or anything else): the date as DateCell, the rest trimmed.
struct DateAndRest {
    std::string date;
    std::string rest;
};
DateAndRest SplitDateCell(std::string_view stored);
// HHMM as "14:30"; anything else trimmed as it stands.
std::string TimeCell(std::string_view stored);

// One CSV row: cells separated by the delimiter, a cell quoted when it holds
// the delimiter, a double quote, CR or LF (quotes doubled), the row ended by
// CR LF.
std::string CsvRow(const std::vector<std::string>& cells, char delimiter = ',');

// How a whole export is written as CSV: the delimiter, and whether the text
// begins with the UTF-8 byte-order mark that some spreadsheet imports need
// to take it as UTF-8.
struct CsvStyle {
    char delimiter = ',';
    bool byteOrderMark = false;
};
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// The header row and every row of the table.
std::string CsvDocument(const Table& table, const CsvStyle& style);

}  // namespace kw::kwexport
