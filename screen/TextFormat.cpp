/*
 * Shapes field texts to a width by padding, cutting or centring, and turns decimal values into
 * rounded text. The pad routines share one source step that chooses between the text and the
 * number, then differ only in the side they fill. Several parameters are references that come back
 * changed, among them mode, width and value.
 */
#include "screen/TextFormat.h"

#include <algorithm>

namespace kw::screen {

namespace {

std::string WithoutLeadingBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::size_t Width(int width) { return static_cast<std::size_t>(std::max(width, 0)); }

// The text a pad routine works on: mode 2 turns a zero value into "0" and
// becomes mode 1; modes other than 1 and 2 take the number instead of the text.
std::string PadSource(int& mode, long number, const std::string& text) {
    if (mode == 2) {
        // The caller's mode changes too, so its next call with the same variable no longer turns a
        // zero into "0".
        mode = 1;
        if (base::DecimalReal::FromText(text).IsZero()) return "0";
    }
    if (mode == 1) return WithoutLeadingBlanks(text);
    return std::to_string(number);
}

std::string RightJustified(const std::string& text, int width) {
    std::string padded = std::string(Width(width), ' ') + text;
    // Keeps the last width characters: "7" in 3 places gives "  7", and "12345" gives "345".
    return padded.substr(padded.size() - std::min(padded.size(), Width(width)));
}

}  // namespace

void PadLeft(int& mode, int width, long number, std::string& text) {
    const std::string source = PadSource(mode, number, text);
    // Text that is too long loses its end: "abcde" in 3 places gives "abc".
    text = (source + std::string(Width(width), ' ')).substr(0, Width(width));
}

void PadRight(int& mode, int width, long number, std::string& text) {
    text = RightJustified(PadSource(mode, number, text), width);
}

void CenterText(int width, std::string& text) {
    if (text.size() >= Width(width)) return;
    const std::string side((Width(width) - text.size()) / 2, ' ');
    // An odd remainder goes to the right. For 3 characters in 10 each side gets 3 blanks, and the
    // two extra ones fill the tenth place before the cut.
    text = (side + text + side + "  ").substr(0, Width(width));
}

void FormatDecimal(std::string& text, int& width, int decimals, base::DecimalReal& value) {
    const std::size_t places = static_cast<std::size_t>(std::max(decimals, 0));
    std::string s = value.ToPlainText();
    std::size_t point = s.find('.');

    if (point != std::string::npos) {
        // Round the dropped digits; an exact half goes away from zero.
        const std::string dropped = s.substr(point + 1);
        const bool roundUp = dropped.size() > places && dropped[places] >= '5';
        if (roundUp) {
            // Adding one unit of the last kept place and cutting later does the rounding. 2.345 at
            // 2 places becomes 2.355 and is cut to 2.35; negative values move down instead.
            const base::DecimalReal unit = base::DecimalReal::FromText(
                places == 0 ? std::string("1") : "." + std::string(places - 1, '0') + "1");
            value = s[0] == '-' ? value - unit : value + unit;
            s = value.ToPlainText();
            point = s.find('.');
        }
    }

    if (point == std::string::npos) {
        // The width grows rather than cutting digits, and the caller sees the new width. It covers
        // only the part before the point.
        width = std::max(width, static_cast<int>(s.size()));
        text = RightJustified(s, width);
        if (places > 0) text += "." + std::string(places, '0');
    } else {
        const std::string whole = point == 0 ? std::string("0") : s.substr(0, point);
        width = std::max(width, static_cast<int>(whole.size()));
        text = RightJustified(whole, width);
        if (places > 0) {
            // Zeros are added before the cut, so a short fraction is filled up: 12.5 at 2 places
            // gives ".50".
            std::string fraction = s.substr(point + 1) + std::string(places, '0');
            text += "." + fraction.substr(0, places);
        }
    }
    // The caller's value becomes exactly what the text shows.
    value = base::DecimalReal::FromText(text);
}

}  // namespace kw::screen
