#pragma once
// Code page 437 characters as Unicode.
#include <cstdint>
#include <string>

namespace kw::platform {

// The Unicode code point of a code page 437 byte (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The UTF-8 text of a code page 437 byte.
std::string Cp437ToUtf8(std::uint8_t byte);

}  // namespace kw::platform
