/*
 * Maps code page 437 bytes to what a limited terminal can show, in two independent steps. One
 * looks up a line-drawing cell and answers null for bytes it does not cover; the other yields a
 * wide character the current locale can encode, or a question mark. Neither keeps state between
 * calls.
 */
#include "platform/TerminalCharacters.h"

#include <climits>
#include <cwchar>

#include "platform/CodePage437.h"

namespace kw::platform {

// The WACS_ names read curses' own table, so the pointer returned belongs to curses and must not
// be freed. Several bytes share a cell: 0xC9 (╔) and 0xDA (┌) both give the upper left corner.
const cchar_t* LineDrawingCell(std::uint8_t c) {
    // Double and mixed lines are drawn as single ones: the line-drawing set
    // of a terminal has single lines only.
    switch (c) {
        case 0xB3:
        case 0xBA:
            return WACS_VLINE;  // │ ║
        case 0xC4:
        case 0xCD:
            return WACS_HLINE;  // ─ ═
        case 0xDA:
        case 0xC9:
        case 0xD5:
        case 0xD6:
            return WACS_ULCORNER;  // ┌ ╔ ╒ ╓
        case 0xBF:
        case 0xBB:
        case 0xB8:
        case 0xB7:
            return WACS_URCORNER;  // ┐ ╗ ╕ ╖
        case 0xC0:
        case 0xC8:
        case 0xD4:
        case 0xD3:
            return WACS_LLCORNER;  // └ ╚ ╘ ╙
        case 0xD9:
        case 0xBC:
        case 0xBE:
        case 0xBD:
            return WACS_LRCORNER;  // ┘ ╝ ╛ ╜
        case 0xC3:
        case 0xCC:
        case 0xC6:
        case 0xC7:
            return WACS_LTEE;  // ├ ╠ ╞ ╟
        case 0xB4:
        case 0xB9:
        case 0xB5:
        case 0xB6:
            return WACS_RTEE;  // ┤ ╣ ╡ ╢
        case 0xC2:
        case 0xCB:
        case 0xD1:
        case 0xD2:
            return WACS_TTEE;  // ┬ ╦ ╤ ╥
        case 0xC1:
        case 0xCA:
        case 0xCF:
        case 0xD0:
            return WACS_BTEE;  // ┴ ╩ ╧ ╨
        case 0xC5:
        case 0xCE:
        case 0xD8:
        case 0xD7:
            return WACS_PLUS;  // ┼ ╬ ╪ ╫
        case 0xDB:
        case 0xDC:
        case 0xDD:
        case 0xDE:
        case 0xDF:
            // Half blocks become full ones, so the shape's side is lost.
            return WACS_BLOCK;  // █ ▄ ▌ ▐ ▀
        case 0xB0:
        case 0xB1:
        case 0xB2:
            return WACS_CKBOARD;  // ░ ▒ ▓
        case 0x10:
            return WACS_RARROW;  // ►
        case 0x11:
            return WACS_LARROW;  // ◄
        case 0x18:
        case 0x1E:
            return WACS_UARROW;  // ↑ ▲
        case 0x19:
        case 0x1F:
            return WACS_DARROW;  // ↓ ▼
        case 0x04:
            return WACS_DIAMOND;  // ♦
        case 0xFE:
            return WACS_BULLET;  // ■
        default:
            return nullptr;
    }
}

// The conversion is only a test: its bytes are dropped and the wide character is returned. For
// 0x82 (é, U+00E9), a Latin-1 locale encodes it and é comes back; a locale without é makes wcrtomb
// fail, giving '?'.
wchar_t InLocaleCharacterSet(std::uint8_t character) {
    const wchar_t wide = static_cast<wchar_t>(Cp437ToUnicode(character));
    if (wide < 0x80) return wide;
    char bytes[MB_LEN_MAX];
    // A fresh state for each call keeps one failed conversion from affecting the next.
    std::mbstate_t state{};
    return std::wcrtomb(bytes, wide, &state) == static_cast<std::size_t>(-1) ? L'?' : wide;
}

}  // namespace kw::platform
