/*
 * Checks how a printer type's control bytes are recognised and what meaning they get. Some tests
 * feed a vocabulary the strings its type sets and expect the name or the pitch back; others feed
 * it hand-built commands, among them a cut-off one and ones of another family. Match answers for
 * the named strings and MatchFormLength for commands that carry a number of lines, each giving the
 * length it matched. The tests share only the two byte helpers, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/PrinterVocabulary.h"

namespace kw::render {
namespace {

using print::PrinterString;
// Kept apart from the letters that follow: in one literal, "\x1bE" or "\x1bC" would take the
// letter as another hex digit.
const std::string ESC = "\x1b";
// Builds by count, so Byte(0) is a string of one zero byte; a literal "\0" converted to a string
// would come out empty.
std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

// Every string SelectPrinter sets for a type is understood whole, as that string.
TEST(PrinterVocabularyTest, EveryControlStringOfEveryTypeIsUnderstoodWhole) {
    for (int type = print::kFirstPrinterType; type <= print::kLastPrinterType; ++type) {
        const PrinterVocabulary vocabulary(type);
        for (const auto& [which, bytes] : print::PrinterTypeSettings(type)) {
            // With no bytes, Match would see only the added "x".
            if (bytes.empty()) continue;
            SCOPED_TRACE("type " + std::to_string(type) + " " +
                         std::string(print::PrinterStringName(which)));
            const bool isForm =
                which == PrinterString::FormShort || which == PrinterString::FormFull;
            // The number of lines is part of these commands, so they go through MatchFormLength
            // and are checked by value instead of by name.
            if (isForm) {
                auto form = vocabulary.MatchFormLength(bytes);
                ASSERT_TRUE(form.has_value());
                EXPECT_EQ(form->length, bytes.size());
                EXPECT_DOUBLE_EQ(form->lines, which == PrinterString::FormShort ? 22 : 66);
                continue;
            }
            // The extra "x" shows that the match ends with the string: a 2-byte string must give
            // length 2, not 3.
            auto match = vocabulary.Match(bytes + "x");
            ASSERT_TRUE(match.has_value());
            EXPECT_EQ(match->length, bytes.size());
            // One meaning can carry several names, because a type may set the same bytes for two
            // strings, as type 5 does with byte 30.
            const auto& names = match->meaning->names;
            EXPECT_NE(std::find(names.begin(), names.end(), which), names.end());
        }
    }
}

TEST(PrinterVocabularyTest, PlainPrintersUnderstandNoControlString) {
    for (int type : {0, 12, 13, 14, 15}) {
        const PrinterVocabulary vocabulary(type);
        EXPECT_EQ(vocabulary.Commands(), CommandSet::Plain) << type;
        EXPECT_FALSE(vocabulary.Match(ESC + "E").has_value()) << type;
        // The same command with another number is a form length on type 9, so a match here would
        // mean the families had mixed.
        EXPECT_FALSE(vocabulary.MatchFormLength(ESC + "C" + Byte(22)).has_value()) << type;
    }
}

TEST(PrinterVocabularyTest, CommandSetsFollowTheBaseTypes) {
    const struct {
        int type;
        CommandSet commands;
    } cases[] = {
        {1, CommandSet::DotMatrix}, {2, CommandSet::DotMatrix},  {8, CommandSet::DotMatrix},
        {9, CommandSet::DotMatrix}, {10, CommandSet::DotMatrix}, {7, CommandSet::Pcl},
        {11, CommandSet::Pcl},      {3, CommandSet::OwnCodes},   {4, CommandSet::OwnCodes},
        {5, CommandSet::OwnCodes},  {6, CommandSet::OwnCodes},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandSetOf(c.type), c.commands) << c.type;
    // At 75 dots per inch a dot is 72 / 75 = 0.96 points wide, the narrow bar the label bar-code
    // test expects of type 7.
    EXPECT_EQ(PrinterVocabulary(7).RasterResolution(), 75);
}

// Bytes set for two pitches print as the base type's printer reads them.
TEST(PrinterVocabularyTest, PitchOfEachPitchString) {
    // The pitch is what the bytes print, which need not agree with the name: type 2's PitchElite
    // gives compressed print.
    const struct {
        int type;
        PrinterString which;
        double pitch;
    } cases[] = {
        {8, PrinterString::PitchNormal, kPitchNormal},
        {8, PrinterString::PitchCompressed, kPitchCompressed},
        {8, PrinterString::PitchElite, kPitchElite},
        {8, PrinterString::PitchEliteOff, kPitchNormal},
        {1, PrinterString::PitchElite, kPitchElite},
        {1, PrinterString::PitchEliteOff, kPitchNormal},
        {2, PrinterString::PitchElite, kPitchCompressed},   // byte 15: compressed print
        {10, PrinterString::PitchCompressed, kPitchElite},  // ESC ":": 12-pitch
        {7, PrinterString::PitchCompressed, kPitchCompressed},
        {7, PrinterString::PitchElite, kPitchElite},
        {11, PrinterString::PitchElite, kPitchCompressed},
        {4, PrinterString::PitchCompressed, kPitchCompressed},
        {4, PrinterString::PitchElite, kPitchElite},
        {5, PrinterString::PitchCompressed, kPitchElite},  // byte 30 for both
        {6, PrinterString::PitchNormal, kPitchNormal},
        {6, PrinterString::PitchCompressed, kPitchCompressed},  // byte 15
        {3, PrinterString::PitchCompressed, kPitchCompressed},
        {4, PrinterString::PitchNormal, kPitchNormal},  // byte 29, also the end of 12-pitch
        {5, PrinterString::PitchNormal, kPitchNormal},
    };
    for (const auto& c : cases) {
        const PrinterVocabulary vocabulary(c.type);
        auto match = vocabulary.Match(vocabulary.Bytes(c.which));
        ASSERT_TRUE(match.has_value()) << c.type;
        // A meaning may have no pitch, so this must hold before the value is read below.
        ASSERT_TRUE(match->meaning->pitch.has_value()) << c.type;
        EXPECT_DOUBLE_EQ(*match->meaning->pitch, c.pitch)
            << "type " << c.type << " " << print::PrinterStringName(c.which);
    }
    // Type 4's wide-off byte ends double width only; the pitch stays.
    const PrinterVocabulary type4(4);
    auto wideOff = type4.Match(Byte(2));
    ASSERT_TRUE(wideOff.has_value());
    EXPECT_EQ(wideOff->meaning->wide, false);
    EXPECT_FALSE(wideOff->meaning->pitch.has_value());
}

// The label form lengths: the 22- and 66-line command with another number of lines.
TEST(PrinterVocabularyTest, FormLengthStringsWithAnyNumberOfLines) {
    // The number is written differently by family: one byte after ESC "C" or ESC "2", decimal
    // digits before "P", or, for types 4 and 5, 8 units a line, so 80 is 10 lines and 96 is 12.
    // Zero is still matched and reported as 0; refusing such a form is left to the stream
    // interpreter.
    const struct {
        int type;
        std::string bytes;
        double lines;
    } cases[] = {
        {9, ESC + "C" + Byte(10), 10}, {1, ESC + "C" + Byte(12), 12}, {2, ESC + "C" + Byte(99), 99},
        {6, ESC + "2" + Byte(12), 12}, {3, ESC + "2" + Byte(9), 9},   {4, ESC + "L,80,79,$", 10},
        {5, ESC + "L,96,95,$", 12},    {7, ESC + "&l22P", 22},        {11, ESC + "&l66P", 66},
        {8, ESC + "C" + Byte(0), 0},
    };
    for (const auto& c : cases) {
        auto form = PrinterVocabulary(c.type).MatchFormLength(c.bytes + "A");
        ASSERT_TRUE(form.has_value()) << c.type;
        EXPECT_EQ(form->length, c.bytes.size()) << c.type;
        EXPECT_DOUBLE_EQ(form->lines, c.lines) << c.type;
    }
    // Another family's form-length command is not this type's.
    EXPECT_FALSE(PrinterVocabulary(9).MatchFormLength(ESC + "2" + Byte(10)).has_value());
    // Type 4's own command, but broken off before the second number and the "$": an incomplete
    // command gives no match, not a length read from its first part.
    EXPECT_FALSE(PrinterVocabulary(4).MatchFormLength(ESC + "L,80").has_value());
    EXPECT_FALSE(PrinterVocabulary(7).MatchFormLength(ESC + "C" + Byte(10)).has_value());
}

}  // namespace
}  // namespace kw::render
