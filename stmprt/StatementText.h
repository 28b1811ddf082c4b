#pragma once
// Small text helpers of the statement printout and screens.
#include <string>
#include <string_view>

namespace kw::stmprt {

// The text without blanks at either end.
std::string TrimBlanks(std::string_view text);
// The text in upper case (ASCII letters).
std::string UpperCase(std::string_view text);
// The last width characters of width blanks + text.
std::string LastCharacters(std::string_view text, std::size_t width);

}  // namespace kw::stmprt
