#pragma once
// Code page 437 characters as Unicode.
#include <cstdint>
#include <optional>
#include <string>

namespace kw::platform {

// The Unicode code point of a code page 437 byte (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The UTF-8 text of a code page 437 byte.
std::string Cp437ToUtf8(std::uint8_t byte);
// The code page 437 byte showing a Unicode character (ASCII as it is), none
// when the code page has no such character.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

}  // namespace kw::platform
