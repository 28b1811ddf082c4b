/*
 * Text helpers that take a view and return a new string, leaving the caller's text as it was.
 */
#include "stmprt/StatementText.h"

#include <cctype>

namespace kw::stmprt {

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string LastCharacters(std::string_view text, std::size_t width) {
    // Padding first gives at least width characters, so the start position below cannot underflow:
    // with width 4, "AB" gives "  AB" and "ABCDE" gives "BCDE".
    const std::string padded = std::string(width, ' ') + std::string(text);
    return padded.substr(padded.size() - width);
}

}  // namespace kw::stmprt
