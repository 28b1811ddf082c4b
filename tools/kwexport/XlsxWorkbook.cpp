/*
 * Writes a table of typed cells as a workbook with a single sheet. WriteXlsxWorkbook creates the
 * book and its formats, writes the header and then the rows, and gathers the column widths on the
 * way. WriteCell parses each cell's text back into a number, date or time according to its kind,
 * and writes the text itself when the parse fails. The first library error stops the writing and
 * becomes the returned status. The file is completed only when the book is closed, so that call is
 * checked too.
 */
#include "tools/kwexport/XlsxWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <vector>

namespace kw::kwexport {
namespace {

// Bounds for the column widths, in characters. The upper one limits only the column: a longer text
// is still stored whole.
constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 50;

// Characters on screen of a UTF-8 text: its bytes less the continuation bytes.
std::size_t DisplayWidth(const std::string& text) {
    // Continuation bytes have the form 10xxxxxx, so the mask leaves 0x80 for them. An "é" stored
    // as C3 A9 counts once, for the C3.
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// Reads exactly count characters as a number: "1a" stops after one character and gives nothing.
// The caller must have checked that the text reaches at + count.
std::optional<int> Digits(const std::string& text, std::size_t at, std::size_t count) {
    int value = 0;
    const char* first = text.data() + at;
    auto [end, ec] = std::from_chars(first, first + count, value);
    if (ec != std::errc() || end != first + count) return std::nullopt;
    return value;
}

// "2026-12-24" (as the cells hold a date that is one) as a date.
std::optional<lxw_datetime> IsoDate(const std::string& text) {
    // The length is tested first, which keeps the fixed positions read here and by Digits inside
    // the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    if (!year || !month || !day) return std::nullopt;
    return lxw_datetime{*year, *month, *day, 0, 0, 0};
}

// "14:30" as the fraction of a day it is.
std::optional<double> DayFraction(const std::string& text) {
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    auto hour = Digits(text, 0, 2), minute = Digits(text, 3, 2);
    if (!hour || !minute) return std::nullopt;
    // "14:30" is 870 minutes, and 870 / 1440.0 is about 0.604. The divisor must stay a
    // floating-point value, or the integer division would cut this to 0.
    return (*hour * 60 + *minute) / 1440.0;
}

// The whole text must be a number: "12.50" gives 12.5, while "12 A" stops early and gives nothing.
// from_chars does not depend on the locale, so the decimal sign is always a point.
std::optional<double> Number(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The formats belong to the workbook, which frees them when it is closed; they must not be used
// after that.
struct Formats {
    lxw_format* header;
    lxw_format* amount;
    lxw_format* date;
    lxw_format* time;
};

lxw_error WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Cell& cell,
                    const Formats& f) {
    // An empty value leaves its place in the sheet blank, with no empty string or zero written
    // there.
    if (cell.text.empty()) return LXW_NO_ERROR;
    switch (cell.kind) {
        case CellKind::Text:
            break;
        case CellKind::Count:
        case CellKind::Amount:
            if (auto n = Number(cell.text))
                return worksheet_write_number(sheet, row, col, *n,
                                              cell.kind == CellKind::Amount ? f.amount : nullptr);
            break;
        // A break from any of these cases leads to the text write below, so a date that does not
        // parse stays visible as stored.
        case CellKind::Date:
            if (auto d = IsoDate(cell.text))
                return worksheet_write_datetime(sheet, row, col, &*d, f.date);
            break;
        case CellKind::Time:
            if (auto t = DayFraction(cell.text))
                return worksheet_write_number(sheet, row, col, *t, f.time);
            break;
    }
    // A text, or a stored value that is not what its column holds: as text.
    return worksheet_write_string(sheet, row, col, cell.text.c_str(), nullptr);
}

platform::Status Failed(const std::string& path, lxw_error error) {
    return platform::Status::Fail("cannot write the workbook " + path + ": " + lxw_strerror(error));
}

}  // namespace

platform::Status WriteXlsxWorkbook(const std::string& path, const std::string& sheetName,
                                   const Table& table) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) return platform::Status::Fail("cannot create the workbook " + path);
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.c_str());
    // The order matches the members of Formats: header, amount, date, time.
    Formats f{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book),
              workbook_add_format(book)};
    format_set_bold(f.header);
    format_set_num_format(f.amount, "0.00");
    format_set_num_format(f.date, "yyyy-mm-dd");
    format_set_num_format(f.time, "hh:mm");

    std::vector<double> widths(table.header.size(), kMinWidth);
    lxw_error error = LXW_NO_ERROR;
    for (std::size_t c = 0; c < table.header.size() && !error; ++c) {
        error = worksheet_write_string(sheet, 0, c, table.header[c].c_str(), f.header);
        // A ten-character header such as "ItemAmount" asks for 12; the cells below can only widen
        // the column further.
        widths[c] = std::max<double>(widths[c], DisplayWidth(table.header[c]) + 2);
    }
    for (std::size_t r = 0; r < table.rows.size() && !error; ++r) {
        const Cells& row = table.rows[r];
        // Cells beyond the last header column are not written, as they have no entry in widths.
        for (std::size_t c = 0; c < row.size() && c < widths.size() && !error; ++c) {
            error = WriteCell(sheet, r + 1, c, row[c], f);
            widths[c] = std::max<double>(widths[c], DisplayWidth(row[c].text) + 1);
        }
    }
    if (error) {
        // Closing also frees the book, so it is needed after an error too. Its own result is
        // ignored in favour of the first error.
        workbook_close(book);
        return Failed(path, error);
    }
    // Set only now, because the widest cell is not known until the last row has been written.
    for (std::size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, c, c, std::min(widths[c], kMaxWidth), nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    // The library assembles and writes the file here, so a full disk, for example, may show only
    // at this point.
    if (lxw_error closed = workbook_close(book)) return Failed(path, closed);
    return platform::Status::Ok();
}

}  // namespace kw::kwexport
