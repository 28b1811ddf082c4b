/*
 * Turns stored field bytes into cell texts and joins the cells into CSV. Each field function trims
 * or tests the stored text and falls back to TextCell when it is not a valid date or time, so odd
 * data is exported rather than dropped. CsvDocument passes the header and then each row through
 * CsvRow, which does the quoting; the cells reach it unquoted.
 */
#include "tools/kwexport/CsvText.h"

#include <cctype>

#include "base/Dates.h"
#include "platform/CodePage437.h"

namespace kw::kwexport {
namespace {

// The result is a view into the caller's bytes and lives no longer than they do.
std::string_view Trimmed(std::string_view text) {
    auto pad = [](char c) { return c == ' ' || c == '\0'; };
    while (!text.empty() && pad(text.front())) text.remove_prefix(1);
    while (!text.empty() && pad(text.back())) text.remove_suffix(1);
    return text;
}

// An empty text is not a number here, so a caller may pass the text to std::stoi after a true
// result and a length check.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The month must be 1 to 12, as it indexes the table; DateCell tests that first. February stands
// as 29 and drops to 28 when the year is not divisible by four: 28 for 2026, 29 for 2028.
int DaysInMonth(int month, int fullYear) {
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && fullYear % 4 != 0) return 28;
    return kDays[month - 1];
}

}  // namespace

std::string TextCell(std::string_view stored) {
    std::string out;
    for (unsigned char c : Trimmed(stored)) {
        // ASCII bytes are the same in UTF-8 and are copied. A NUL between other characters
        // survives the trimming and becomes a blank.
        if (c < 0x80) {
            out += static_cast<char>(c == 0 ? ' ' : c);
        } else {
            out += platform::Cp437ToUtf8(c);
        }
    }
    return out;
}

std::string NumberCell(const base::DecimalReal& value) {
    std::string text = value.ToPlainText();
    // The plain text may begin with the point: ".5" becomes "0.5", and "-.5" becomes "-0.5" with
    // the zero put after the sign.
    if (text.rfind(".", 0) == 0) return "0" + text;
    if (text.rfind("-.", 0) == 0) return "-0" + text.substr(1);
    return text;
}

std::string DateCell(std::string_view date6) {
    std::string_view t = Trimmed(date6);
    if (t.empty()) return "";
    if (t.size() != 6 || !AllDigits(t)) return TextCell(date6);
    const int month = std::stoi(std::string(t.substr(0, 2)));
    const int day = std::stoi(std::string(t.substr(2, 2)));
    const int year = base::FullYear(std::stoi(std::string(t.substr(4, 2))));
    // "022926" has month 2 and day 29, but 2026 gives February 28 days, so the cell stays
    // "022926".
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year))
        return TextCell(date6);
    std::string iso = std::to_string(year) + "-" + std::string(t.substr(0, 2)) + "-" +
                      std::string(t.substr(2, 2));
    return iso;
}

// "1224261430" gives "2026-12-24" and "1430"; the rest is left as text and not made into a time
// here.
DateAndRest SplitDateCell(std::string_view stored) {
    if (stored.size() <= 6) return {DateCell(stored), ""};
    return {DateCell(stored.substr(0, 6)), TextCell(stored.substr(6))};
}

std::string TimeCell(std::string_view stored) {
    std::string_view t = Trimmed(stored);
    if (t.size() == 4 && AllDigits(t) && std::stoi(std::string(t.substr(0, 2))) < 24 &&
        std::stoi(std::string(t.substr(2, 2))) < 60)
        return std::string(t.substr(0, 2)) + ":" + std::string(t.substr(2, 2));
    return TextCell(stored);
}

std::string CsvRow(const std::vector<std::string>& cells, char delimiter) {
    // find_first_of reads this as a C string, hence the closing NUL; a NUL delimiter would end the
    // set at once and leave every cell unquoted.
    const char mustQuote[] = {delimiter, '"', '\r', '\n', '\0'};
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) row += delimiter;
        const std::string& cell = cells[i];
        if (cell.find_first_of(mustQuote) == std::string::npos) {
            row += cell;
            continue;
        }
        row += '"';
        for (char c : cell) {
            // A quote inside the cell is written twice: say "hi" becomes "say ""hi""" in the row.
            if (c == '"') row += '"';
            row += c;
        }
        row += '"';
    }
    row += "\r\n";
    return row;
}

std::string CsvDocument(const Table& table, const CsvStyle& style) {
    // The mark has to be the very first bytes of the text, ahead of the header row.
    std::string text = style.byteOrderMark ? kUtf8ByteOrderMark : "";
    text += CsvRow(table.header, style.delimiter);
    std::vector<std::string> texts;
    for (const Cells& row : table.rows) {
        texts.clear();
        for (const Cell& cell : row) texts.push_back(cell.text);
        text += CsvRow(texts, style.delimiter);
    }
    return text;
}

}  // namespace kw::kwexport
