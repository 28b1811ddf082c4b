/*
 * Checks the mapping between code page 437 bytes and Unicode, first on sample glyphs with their
 * UTF-8 form, then by a round trip over the bytes 1 to 255.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/CodePage437.h"

namespace kw::platform {
namespace {

TEST(CodePage437Test, SamplesShowTheirGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t unicode;
        const char* utf8;
    } cases[] = {
        {201, U'╔', "╔"},
        {205, U'═', "═"},
        {186, U'║', "║"},
        {188, U'╝', "╝"},
        {187, U'╗', "╗"},
        {200, U'╚', "╚"},
        {204, U'╠', "╠"},
        {185, U'╣', "╣"},
        {206, U'╬', "╬"},
        {176, U'░', "░"},
        {219, U'█', "█"},
        {0xE1, U'ß', "ß"},
        {0x80, U'Ç', "Ç"},
        {0x9E, U'₧', "₧"},
        {0xFE, U'■', "■"},
        {0x00, U' ', " "},
        {0x01, U'☺', "☺"},
        {0x07, U'•', "•"},
        {0x1F, U'▼', "▼"},
        {0x7F, U'⌂', "⌂"},
        {'A', U'A', "A"},
        {' ', U' ', " "},
        {0xFF, U'\u00A0', "\u00A0"},
    };
    for (const Case& c : cases) {
        // The cast to int makes a failure print the byte's number instead of a character.
        EXPECT_EQ(Cp437ToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(Cp437ToUtf8(c.byte), c.utf8) << int(c.byte);
    }
}

TEST(CodePage437Test, EveryByteButZeroHasItsOwnGlyph) {
    std::set<char32_t> seen;
    // Byte 0 is left out because it shows as a space, just as byte 32 does, so it cannot have a
    // glyph of its own. The counter is an int because an 8-bit one would wrap before reaching 256.
    for (int byte = 1; byte < 256; ++byte) {
        char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
        EXPECT_TRUE(seen.insert(glyph).second) << byte;
        EXPECT_EQ(UnicodeToCp437(glyph), static_cast<std::uint8_t>(byte)) << byte;
    }
    EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
}

}  // namespace
}  // namespace kw::platform
