#include "print/PrinterControl.h"

namespace kw::print {
namespace {

using S = PrinterString;

// Byte strings: "\x1b" is ESC and other single bytes are hex escapes, each
// closed by the end of its literal so that no following character is read as
// another hex digit.
// clang-format off

// Type 7: PCL laser printer.
constexpr PrinterStringSetting kType7[] = {
    {S::FormShort,       "\x1b" "&l22P"},
    {S::FormFull,        "\x1b" "&l66P"},
    {S::PitchNormal,     "\x1b" "(8U" "\x1b" "(s0p10h12v0s0b3T"},
    {S::PitchCompressed, "\x1b" "(8U" "\x1b" "(s0p16.66h8.5v0s0b0T"},
    {S::PitchElite,      "\x1b" "(8U" "\x1b" "(s0p12h10v0s0b8T"},
    {S::PitchEliteOff,   "\x1b" "(8U" "\x1b" "(s0p10h12v0s0b3T"},
    {S::BoldOn,          "\x1b" "(s1B"},
    {S::BoldOff,         "\x1b" "(s0B"},
    {S::UnderlineOn,     "\x1b" "&dD"},
    {S::UnderlineOff,    "\x1b" "&d@"},
    {S::GraphicsStart,   "\x1b" "*t75R" "\x1b" "*r1A" "\x1b" "*b"},
    {S::GraphicsEnd,     "\x1b" "*rB"},
    {S::GraphicsLineEnd, ""},
};
// Type 11: type 7 with 12-pitch set to the compressed sequence.
constexpr PrinterStringSetting kType11[] = {
    {S::PitchElite,      "\x1b" "(8U" "\x1b" "(s0p16.66h8.5v0s0b0T"},
};

// Types 8 and 9: dot-matrix printers with the common escape set.
constexpr PrinterStringSetting kType8[] = {
    {S::FormShort,       "\x1b" "C" "\x16"},  // byte 22
    {S::FormFull,        "\x1b" "C" "\x42"},  // byte 66
    {S::PitchNormal,     "\x12"},
    {S::PitchCompressed, "\x0f"},
    {S::PitchElite,      "\x1b" ":"},
    {S::PitchEliteOff,   "\x12"},
    {S::WideOn,          "\x1b" "W1"},
    {S::WideOff,         "\x1b" "W0"},
    {S::BoldOn,          "\x1b" "E"},
    {S::BoldOff,         "\x1b" "F"},
    {S::UnderlineOn,     "\x1b" "-1"},
    {S::UnderlineOff,    "\x1b" "-0"},
    {S::GraphicsStart,   "\x1b" "K"},
    {S::GraphicsEnd,     "\x1b" "2"},
    {S::GraphicsLineEnd, "\x1b" "1" "\r\n"},
};
constexpr PrinterStringSetting kType1[] = {
    {S::PitchElite,      "\x1b" "M"},
    {S::PitchEliteOff,   "\x1b" "P"},
};
constexpr PrinterStringSetting kType2[] = {
    {S::PitchElite,      "\x0f"},
    {S::PitchEliteOff,   "\x1b" "P"},
    {S::GraphicsStart,   "\x1b" "A" "\x08" "\x1b" "2" "\x1b" "K"},
};
constexpr PrinterStringSetting kType10[] = {
    {S::PitchCompressed, "\x1b" ":"},
};

// Types 6 and 3. Compressed print is byte 15; these types have no 12-pitch.
constexpr PrinterStringSetting kType6[] = {
    {S::FormShort,       "\x1b" "2" "\x16"},  // byte 22
    {S::FormFull,        "\x1b" "2" "\x42"},  // byte 66
    {S::PitchNormal,     "\x1b" "6"},
    {S::PitchCompressed, "\x0f"},
    {S::PitchEliteOff,   "\x1b" "6"},
    {S::WideOn,          "\x1b" "C"},
    {S::WideOff,         "\x1b" "Z"},
    {S::BoldOn,          "\x1b" "7"},
    {S::BoldOff,         "\x1b" "9"},
    {S::UnderlineOn,     "\x1b" "U"},
    {S::UnderlineOff,    "\x1b" "V"},
    {S::GraphicsStart,   "\x1b" "P"},
    {S::GraphicsEnd,     "\x02"},
    {S::GraphicsLineEnd, "\x0e"},
};

// Types 4 and 5. Normal print is byte 29, the byte that also leaves 12-pitch
// (byte 2 only ends double width).
constexpr PrinterStringSetting kType4[] = {
    {S::FormShort,       "\x1b" "L,176,175,$"},
    {S::FormFull,        "\x1b" "L,528,527,$"},
    {S::PitchNormal,     "\x1d"},
    {S::PitchCompressed, "\x1f"},
    {S::PitchElite,      "\x1e"},
    {S::PitchEliteOff,   "\x1d"},
    {S::WideOn,          "\x01"},
    {S::WideOff,         "\x02"},
    {S::BoldOn,          "\x1b" "b"},
    {S::BoldOff,         "\x1b" "c"},
    {S::UnderlineOn,     "\x1b" "f,1,$"},
    {S::UnderlineOff,    "\x1b" "f,0,$"},
    {S::GraphicsStart,   "\x1b" "x,0,$" "\x03"},
    {S::GraphicsEnd,     "\x03" "\x02"},
    {S::GraphicsLineEnd, "\x03" "\x0e"},
};
// Type 5: type 4 with compressed print as 12-pitch (byte 30).
constexpr PrinterStringSetting kType5[] = {
    {S::PitchCompressed, "\x1e"},
};

// Indexed by printer type; entry 0 stands for every type outside 1-14.
// Types 12 to 14 are plain printers without control codes.
const PrinterTypeDefinition kPrinterTypes[kLastPrinterType + 1] = {
    {0, {}},        // outside 1-14
    {8, kType1},    // 1
    {8, kType2},    // 2
    {6, {}},        // 3
    {0, kType4},    // 4
    {4, kType5},    // 5
    {0, kType6},    // 6
    {0, kType7},    // 7
    {0, kType8},    // 8
    {8, {}},        // 9
    {8, kType10},   // 10
    {7, kType11},   // 11
    {0, {}},        // 12
    {0, {}},        // 13
    {0, {}},        // 14
};

// clang-format on

// The members and names of the strings, in the order of PrinterString.
struct StringMember {
    std::string PrinterStrings::*Member;
    std::string_view Name;
};
constexpr StringMember kMembers[kPrinterStringCount] = {
    {&PrinterStrings::PrnFormShort, "PrnFormShort"},
    {&PrinterStrings::PrnFormFull, "PrnFormFull"},
    {&PrinterStrings::PrnPitchNormal, "PrnPitchNormal"},
    {&PrinterStrings::PrnPitchCompressed, "PrnPitchCompressed"},
    {&PrinterStrings::PrnWideOn, "PrnWideOn"},
    {&PrinterStrings::PrnWideOff, "PrnWideOff"},
    {&PrinterStrings::PrnBoldOn, "PrnBoldOn"},
    {&PrinterStrings::PrnBoldOff, "PrnBoldOff"},
    {&PrinterStrings::PrnUnderlineOn, "PrnUnderlineOn"},
    {&PrinterStrings::PrnUnderlineOff, "PrnUnderlineOff"},
    {&PrinterStrings::PrnPitchElite, "PrnPitchElite"},
    {&PrinterStrings::PrnPitchEliteOff, "PrnPitchEliteOff"},
    {&PrinterStrings::PrnGraphicsStart, "PrnGraphicsStart"},
    {&PrinterStrings::PrnGraphicsEnd, "PrnGraphicsEnd"},
    {&PrinterStrings::PrnGraphicsLineEnd, "PrnGraphicsLineEnd"},
};

const StringMember& MemberOf(PrinterString which) {
    const int i = static_cast<int>(which);
    return kMembers[i >= 0 && i < kPrinterStringCount ? i : 0];
}

bool IsPrinterType(int printerType) {
    return printerType >= kFirstPrinterType && printerType <= kLastPrinterType;
}

}  // namespace

std::string& PrinterStrings::operator[](PrinterString which) {
    return this->*MemberOf(which).Member;
}

const std::string& PrinterStrings::operator[](PrinterString which) const {
    return this->*MemberOf(which).Member;
}

std::string_view PrinterStringName(PrinterString which) { return MemberOf(which).Name; }

const PrinterTypeDefinition& PrinterTypeTable(int printerType) {
    return kPrinterTypes[IsPrinterType(printerType) ? printerType : 0];
}

std::map<PrinterString, std::string> PrinterTypeSettings(int printerType) {
    std::map<PrinterString, std::string> settings;
    if (!IsPrinterType(printerType)) return settings;
    const PrinterTypeDefinition& type = kPrinterTypes[printerType];
    // A derived type takes every string of its base first; bases are never
    // derived themselves, so this goes one level deep.
    if (type.BaseType != 0 && type.BaseType != printerType) {
        settings = PrinterTypeSettings(type.BaseType);
    }
    for (const PrinterStringSetting& setting : type.Settings) {
        settings[setting.Which] = std::string(setting.Bytes);
    }
    return settings;
}

void SelectPrinter(PrinterStrings& strings, int printerType) {
    for (const auto& [which, bytes] : PrinterTypeSettings(printerType)) strings[which] = bytes;
}

}  // namespace kw::print
