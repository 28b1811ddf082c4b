/*
 * Checks which control strings SelectPrinter stores for each printer type and, just as strictly,
 * which it leaves alone. The expected values are four base rows, copied and adjusted for the types
 * that differ in a few strings. Strings are filled with recognizable texts before a selection, so
 * an untouched one can be told from one set to empty. The same result is then compared with the
 * settings table that is offered to readers of the print stream, which must agree string by
 * string.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>

#include "print/PrinterControl.h"

namespace kw::print {
namespace {

using S = PrinterString;

// Joined with + because letters such as C, E, F and A and the digits are hex digits and would be
// drawn into a "\x1b" escape.
const std::string ESC = "\x1b";
std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

// What a type leaves in each string, in PrinterString order; nullopt: not set.
using Row = std::array<std::optional<std::string>, kPrinterStringCount>;
// Returns a reference, so the row builders assign through it; an entry never assigned stays
// nullopt.
std::optional<std::string>& At(Row& row, S which) { return row[static_cast<int>(which)]; }

// Every string holding a text of its own, to see which strings a type leaves alone.
PrinterStrings Earlier() {
    PrinterStrings strings;
    // Texts like "earlier 3" equal no control string and differ from each other, so a skipped,
    // cleared or swapped string shows up.
    for (int i = 0; i < kPrinterStringCount; ++i) {
        strings[static_cast<S>(i)] = "earlier " + std::to_string(i);
    }
    return strings;
}

// Leaves WideOn and WideOff unset, which means that selecting this type keeps whatever was there
// before.
Row Type7() {
    Row r;
    At(r, S::FormShort) = ESC + "&l22P";
    At(r, S::FormFull) = ESC + "&l66P";
    At(r, S::PitchNormal) = ESC + "(8U" + ESC + "(s0p10h12v0s0b3T";
    At(r, S::PitchCompressed) = ESC + "(8U" + ESC + "(s0p16.66h8.5v0s0b0T";
    At(r, S::PitchElite) = ESC + "(8U" + ESC + "(s0p12h10v0s0b8T";
    // Same bytes as PitchNormal: leaving elite returns to the normal pitch.
    At(r, S::PitchEliteOff) = ESC + "(8U" + ESC + "(s0p10h12v0s0b3T";
    At(r, S::BoldOn) = ESC + "(s1B";
    At(r, S::BoldOff) = ESC + "(s0B";
    At(r, S::UnderlineOn) = ESC + "&dD";
    At(r, S::UnderlineOff) = ESC + "&d@";
    At(r, S::GraphicsStart) = ESC + "*t75R" + ESC + "*r1A" + ESC + "*b";
    At(r, S::GraphicsEnd) = ESC + "*rB";
    // Set to empty, which is not the same as unset: the selection must erase an earlier line end
    // string.
    At(r, S::GraphicsLineEnd) = "";
    return r;
}

Row Type8() {
    Row r;
    // The line count goes out as one raw byte, 22 or 66, where Type7() spells it in decimal
    // digits.
    At(r, S::FormShort) = ESC + "C" + Byte(22);
    At(r, S::FormFull) = ESC + "C" + Byte(66);
    At(r, S::PitchNormal) = Byte(18);
    At(r, S::PitchCompressed) = Byte(15);
    At(r, S::PitchElite) = ESC + ":";
    At(r, S::PitchEliteOff) = Byte(18);
    At(r, S::WideOn) = ESC + "W1";
    At(r, S::WideOff) = ESC + "W0";
    At(r, S::BoldOn) = ESC + "E";
    At(r, S::BoldOff) = ESC + "F";
    At(r, S::UnderlineOn) = ESC + "-1";
    At(r, S::UnderlineOff) = ESC + "-0";
    At(r, S::GraphicsStart) = ESC + "K";
    At(r, S::GraphicsEnd) = ESC + "2";
    At(r, S::GraphicsLineEnd) = ESC + "1\r\n";
    return r;
}

// Sets the same strings as Type8() except PitchElite, which stays as it was although PitchEliteOff
// is set.
Row Type6() {
    Row r;
    At(r, S::FormShort) = ESC + "2" + Byte(22);
    At(r, S::FormFull) = ESC + "2" + Byte(66);
    At(r, S::PitchNormal) = ESC + "6";
    At(r, S::PitchCompressed) = Byte(15);
    At(r, S::PitchEliteOff) = ESC + "6";
    At(r, S::WideOn) = ESC + "C";
    At(r, S::WideOff) = ESC + "Z";
    At(r, S::BoldOn) = ESC + "7";
    At(r, S::BoldOff) = ESC + "9";
    At(r, S::UnderlineOn) = ESC + "U";
    At(r, S::UnderlineOff) = ESC + "V";
    At(r, S::GraphicsStart) = ESC + "P";
    At(r, S::GraphicsEnd) = Byte(2);
    At(r, S::GraphicsLineEnd) = Byte(14);
    return r;
}

Row Type4() {
    Row r;
    At(r, S::FormShort) = ESC + "L,176,175,$";
    At(r, S::FormFull) = ESC + "L,528,527,$";
    At(r, S::PitchNormal) = Byte(29);  // the byte that leaves 12-pitch, not wide-off
    At(r, S::PitchCompressed) = Byte(31);
    At(r, S::PitchElite) = Byte(30);
    At(r, S::PitchEliteOff) = Byte(29);
    At(r, S::WideOn) = Byte(1);
    At(r, S::WideOff) = Byte(2);
    At(r, S::BoldOn) = ESC + "b";
    At(r, S::BoldOff) = ESC + "c";
    At(r, S::UnderlineOn) = ESC + "f,1,$";
    At(r, S::UnderlineOff) = ESC + "f,0,$";
    // The byte 3 closes the start string and opens the end and line end strings of this type.
    At(r, S::GraphicsStart) = ESC + "x,0,$" + Byte(3);
    At(r, S::GraphicsEnd) = Byte(3) + Byte(2);
    At(r, S::GraphicsLineEnd) = Byte(3) + Byte(14);
    return r;
}

std::map<int, Row> ExpectedTypes() {
    std::map<int, Row> types;
    types[7] = Type7();
    // Copies the row, so the change on the next line does not reach type 7.
    types[11] = Type7();
    // The dereference needs a value, which Type7() has put in PitchCompressed. PitchEliteOff keeps
    // the bytes of type 7.
    At(types[11], S::PitchElite) = *At(types[11], S::PitchCompressed);
    types[8] = Type8();
    types[9] = Type8();
    types[1] = Type8();
    At(types[1], S::PitchElite) = ESC + "M";
    At(types[1], S::PitchEliteOff) = ESC + "P";
    types[2] = Type8();
    // The same byte as PitchCompressed, so elite and compressed are one pitch on this type.
    At(types[2], S::PitchElite) = Byte(15);
    At(types[2], S::PitchEliteOff) = ESC + "P";
    At(types[2], S::GraphicsStart) = ESC + "A" + Byte(8) + ESC + "2" + ESC + "K";
    types[10] = Type8();
    // Here compressed takes the elite code, the reverse of types 2 and 11.
    At(types[10], S::PitchCompressed) = ESC + ":";
    types[6] = Type6();
    types[3] = Type6();
    types[4] = Type4();
    types[5] = Type4();
    // Byte 30 is also PitchElite in Type4(), so both pitches are the same on type 5.
    At(types[5], S::PitchCompressed) = Byte(30);
    return types;
}

TEST(SelectPrinterTest, EveryTypeSetsItsStringsAndKeepsTheRest) {
    for (const auto& [type, row] : ExpectedTypes()) {
        const PrinterStrings earlier = Earlier();
        PrinterStrings strings = earlier;
        SelectPrinter(strings, type);
        for (int i = 0; i < kPrinterStringCount; ++i) {
            const S which = static_cast<S>(i);
            // value_or falls back to the earlier text for unset entries only; an entry set to ""
            // is still expected to be "".
            EXPECT_EQ(strings[which], row[i].value_or(earlier[which]))
                << "type " << type << " " << PrinterStringName(which);
        }
    }
}

// Includes numbers outside the range of types, such as -1 and 99, which are ignored without an
// error. Both starting points matter: fresh strings must stay empty, and filled ones must not be
// cleared.
TEST(SelectPrinterTest, TypesWithoutControlCodesChangeNothing) {
    for (int type : {0, 15, 12, 13, 14, -1, 99}) {
        PrinterStrings fresh;
        SelectPrinter(fresh, type);
        for (int i = 0; i < kPrinterStringCount; ++i) {
            EXPECT_EQ(fresh[static_cast<S>(i)], "") << "type " << type;
        }
        PrinterStrings strings = Earlier();
        SelectPrinter(strings, type);
        for (int i = 0; i < kPrinterStringCount; ++i) {
            EXPECT_EQ(strings[static_cast<S>(i)], Earlier()[static_cast<S>(i)]) << "type " << type;
        }
        EXPECT_TRUE(PrinterTypeSettings(type).empty()) << "type " << type;
    }
}

// Spells out the special cases as literal bytes, independent of the row builders above, where a
// mistake in a base row would be copied along. "\x0f" is byte 15 and "\x1e" is byte 30.
TEST(SelectPrinterTest, EdgeCasesOfThePitchAndGraphicsStrings) {
    PrinterStrings s11;
    SelectPrinter(s11, 11);
    EXPECT_EQ(s11.PrnPitchElite, ESC + "(8U" + ESC + "(s0p16.66h8.5v0s0b0T");
    PrinterStrings s2;
    SelectPrinter(s2, 2);
    EXPECT_EQ(s2.PrnPitchElite, "\x0f");
    EXPECT_EQ(s2.PrnGraphicsStart, ESC + "A\x08" + ESC + "2" + ESC + "K");
    PrinterStrings s5;
    SelectPrinter(s5, 5);
    EXPECT_EQ(s5.PrnPitchCompressed, "\x1e");
    EXPECT_EQ(s5.PrnPitchElite, "\x1e");
    PrinterStrings s10;
    SelectPrinter(s10, 10);
    EXPECT_EQ(s10.PrnPitchCompressed, ESC + ":");
    EXPECT_EQ(s10.PrnPitchElite, ESC + ":");
}

// Selections add up on one object: ESC "W1" from type 8 survives the change to type 7, while the
// graphics line end is replaced by the empty string type 7 sets. Code that needs only the strings
// of one type must start with a fresh PrinterStrings.
TEST(SelectPrinterTest, LaterSelectionReplacesOnlyWhatItSets) {
    PrinterStrings strings;
    SelectPrinter(strings, 8);
    SelectPrinter(strings, 7);  // 7 leaves double width alone
    EXPECT_EQ(strings.PrnWideOn, ESC + "W1");
    EXPECT_EQ(strings.PrnFormShort, ESC + "&l22P");
    EXPECT_EQ(strings.PrnGraphicsLineEnd, "");
}

TEST(PrinterTypeTableTest, SettingsAreWhatSelectPrinterSets) {
    // The table readers of the print stream use must list exactly the strings
    // SelectPrinter changes, with the same bytes.
    for (int type = 0; type <= 15; ++type) {
        // The distinct earlier texts make a missing table entry visible. On type 7 an unlisted
        // graphics line end would fail in the first branch, because SelectPrinter changes it to
        // "".
        PrinterStrings strings = Earlier();
        SelectPrinter(strings, type);
        const auto settings = PrinterTypeSettings(type);
        for (int i = 0; i < kPrinterStringCount; ++i) {
            const S which = static_cast<S>(i);
            const auto found = settings.find(which);
            if (found == settings.end()) {
                EXPECT_EQ(strings[which], Earlier()[which]) << type << " " << i;
            } else {
                EXPECT_EQ(strings[which], found->second) << type << " " << i;
            }
        }
    }
    // BaseType names the type whose strings are taken over before a type's own changes, such as 7
    // for 11. Types without control codes have base 0 and no settings, and an unknown number like
    // 42 yields an empty table too.
    EXPECT_EQ(PrinterTypeTable(11).BaseType, 7);
    EXPECT_EQ(PrinterTypeTable(5).BaseType, 4);
    EXPECT_EQ(PrinterTypeTable(3).BaseType, 6);
    EXPECT_TRUE(PrinterTypeTable(13).Settings.empty());
    EXPECT_EQ(PrinterTypeTable(13).BaseType, 0);
    EXPECT_TRUE(PrinterTypeTable(42).Settings.empty());
}

// Writing through the index and reading through the member shows that both reach the same string.
// The names must match the members, since failure messages above use them to say which string is
// wrong.
TEST(PrinterStringsTest, NamesAndMembersMatch) {
    PrinterStrings strings;
    strings[S::FormShort] = "a";
    strings[S::PitchElite] = "b";
    strings[S::GraphicsLineEnd] = "c";
    EXPECT_EQ(strings.PrnFormShort, "a");
    EXPECT_EQ(strings.PrnPitchElite, "b");
    EXPECT_EQ(strings.PrnGraphicsLineEnd, "c");
    EXPECT_EQ(PrinterStringName(S::FormShort), "PrnFormShort");
    EXPECT_EQ(PrinterStringName(S::UnderlineOff), "PrnUnderlineOff");
    EXPECT_EQ(PrinterStringName(S::GraphicsLineEnd), "PrnGraphicsLineEnd");
}

}  // namespace
}  // namespace kw::print
