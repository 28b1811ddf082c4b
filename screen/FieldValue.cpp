/*
 * Turns the text in LastEntry into the form its field type calls for and puts it in one cell of
 * the window record. StoreFieldValue picks the route by type: texts and numbers go through the
 * local helpers, dates through the shared date texts. LastEntry itself stays as typed.
 */
#include "screen/FieldValue.h"

#include <string>

#include "base/Dates.h"
#include "base/DecimalReal.h"
#include "screen/TextFormat.h"

namespace kw::screen {

namespace {

// Text longer than width keeps its last characters with "R" and its first ones when
// left-justified; centred text keeps its full length.
std::string JustifiedText(const std::string& entry, int width, std::string_view justification) {
    std::string text = entry;
    int mode = 1;
    if (justification == "R") {
        PadRight(mode, width, 0, text);
    } else if (justification == "C") {
        std::size_t start = text.find_first_not_of(' ');
        text = start == std::string::npos ? std::string() : text.substr(start);
        CenterText(width, text);
    } else {
        PadLeft(mode, width, 0, text);
    }
    return text;
}

std::string NumberText(const std::string& entry, std::string_view type, int width, int decimals) {
    bool whole = type == "I" || type == "PI";
    bool signedType = type == "F" || type == "R" || type == "I";
    bool positiveDecimal = type == "PF" || type == "PR";
    // These are the places before the point. Type "F" of width 5 with 2 decimals turns 12.5 into
    // six places, "    12", followed by ".50".
    int places = signedType ? width + 1 : width;
    int shownDecimals = whole ? 0 : decimals;
    base::DecimalReal value = base::DecimalReal::FromText(entry);
    std::string text;
    FormatDecimal(text, places, shownDecimals, value);
    // FormatDecimal writes .25 as "0.25", so the leading digit is cut here to leave ".25"; without
    // decimals there is no point and the cell becomes empty.
    if (positiveDecimal && width == 0) {
        std::size_t point = text.find('.');
        text = point == std::string::npos ? std::string() : text.substr(point);
    }
    return text;
}

}  // namespace

void StoreFieldValue(Screen& s, int row, int col, std::string_view type, int width, int decimals,
                     std::string_view justification) {
    const std::string& entry = s.input.LastEntry;
    std::string value;
    if (type == "D") {
        std::string date = entry;
        base::FormatDate(s.dates, date);
        value = s.dates.DateText;
    } else if (type == "A" || type == "L" || type == "K") {
        value = JustifiedText(entry, width, justification);
    } else if (type == "F" || type == "R" || type == "PF" || type == "PR" || type == "I" ||
               type == "PI") {
        value = NumberText(entry, type, width, decimals);
    } else {
        value = entry;
    }
    s.window.Cell(row, col) = value;
}

}  // namespace kw::screen
