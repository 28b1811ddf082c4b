/*
 * Turns a window style number into box characters, attribute codes and a divider character, and
 * draws frames through the screen's video.
 */
#include "screen/BoxStyle.h"

#include <array>

namespace kw::screen {

namespace {

using BoxSet = std::array<int, 11>;  // characters for box-table positions 1 to 11

constexpr std::array<BoxSet, 4> kBoxSets = {{
    {200, 205, 201, 186, 187, 188, 204, 185, 203, 202, 206},  // double
    {192, 196, 218, 179, 191, 217, 195, 180, 194, 193, 197},  // single
    {211, 196, 214, 186, 183, 189, 199, 182, 210, 208, 215},  // double vertical
    {212, 205, 213, 179, 184, 190, 198, 181, 209, 207, 216},  // double horizontal
}};

constexpr std::array<StyleColours, 12> kSchemes = {{
    {0, 1, 2, 1},  // 0
    {0, 1, 2, 1},  // 1
    {0, 1, 2, 1},  // 2
    {0, 1, 2, 0},  // 3
    {0, 1, 1, 2},  // 4
    {2, 2, 1, 2},  // 5
    {0, 2, 2, 1},  // 6
    {2, 2, 1, 1},  // 7
    {0, 2, 1, 1},  // 8
    {0, 2, 0, 0},  // 9
    {0, 2, 1, 1},  // 10
    {2, 2, 2, 2},  // 11
}};

// C++ gives a remainder the sign of the dividend: -1 % 4 is -1, which the added modulus turns into
// 3, a valid index.
int PositiveModulo(int value, int modulus) { return ((value % modulus) + modulus) % modulus; }

}  // namespace

void SelectBoxStyle(Screen& s, int style) {
    const BoxSet& set = kBoxSets[static_cast<std::size_t>(PositiveModulo(style, 4))];
    for (int position = 1; position <= 11; ++position) {
        s.video.SetBoxChar(set[static_cast<std::size_t>(position - 1)], position);
    }
}

void DrawBox(Screen& s, int row1, int col1, int row2, int col2, int joined) {
    if (s.input.EchoOn) s.video.SetAttribute(0);
    s.video.DrawFrame(row1, col1, row2, col2, joined);
    s.input.EchoOn = true;
}

StyleColours StyleColoursOf(int style) {
    // Unlike the box sets, the schemes do not wrap: style 13 loads box set 1 but takes scheme 0.
    // The test for negative values must come before the cast to size_t.
    if (style < 0 || style >= static_cast<int>(kSchemes.size())) return kSchemes[0];
    return kSchemes[static_cast<std::size_t>(style)];
}

char DividerChar(int style) { return static_cast<char>(PositiveModulo(style, 2) == 0 ? 186 : 179); }

}  // namespace kw::screen
