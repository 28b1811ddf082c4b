#pragma once
// How a character of the page (code page 437) reaches a terminal whose
// locale is not UTF-8 (LANG=C, a Latin-1 console, a serial terminal): the
// lines and corners of boxes, the shaded blocks and the arrows from the
// terminal's own line-drawing set (curses' alternate character set), any
// other character in the locale's character set, and "?" where it has none.
// Used inside the platform layer only, after curses has started.
#include <curses.h>

#include <cstdint>

namespace kw::platform {

// The alternate-character-set cell that draws the character, or none.
const cchar_t* LineDrawingCell(std::uint8_t character);

// The character as the locale can write it: its Unicode value when the
// locale's character set holds it, else '?'.
wchar_t InLocaleCharacterSet(std::uint8_t character);

}  // namespace kw::platform
