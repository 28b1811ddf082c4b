/*
 * Trims, upper-cases and formats short texts; DisplayDate also leaves its result behind in the
 * DateTexts it is given.
 */
#include "cusrep/ReportText.h"

#include <algorithm>
#include <cctype>

namespace kw::cusrep {

std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    // The character passes through unsigned char because toupper is undefined for negative values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::string DisplayDate(base::DateTexts& texts, std::string date) {
    base::FormatDate(texts, date);
    return texts.DateText;
}

}  // namespace kw::cusrep
