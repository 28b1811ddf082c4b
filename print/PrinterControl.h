#pragma once
// The printer control strings of the workstation's printer type: form length,
// pitch, double width, bold, underline and graphics. SelectPrinter fills them
// once at start-up from one table of the fourteen printer types, which is also
// the table every reader of the print stream interprets.
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace kw::print {

// The fifteen control strings, in the order of PrinterStrings' members.
enum class PrinterString : int {
    FormShort,
    FormFull,
    PitchNormal,
    PitchCompressed,
    WideOn,
    WideOff,
    BoldOn,
    BoldOff,
    UnderlineOn,
    UnderlineOff,
    PitchElite,
    PitchEliteOff,
    GraphicsStart,
    GraphicsEnd,
    GraphicsLineEnd,
};
constexpr int kPrinterStringCount = 15;

// The shared control strings of one program, each a byte string, empty until set.
struct PrinterStrings {
    std::string PrnFormShort;        // form length 22 lines
    std::string PrnFormFull;         // form length 66 lines
    std::string PrnPitchNormal;      // 10 characters per inch
    std::string PrnPitchCompressed;  // compressed print
    std::string PrnWideOn;
    std::string PrnWideOff;
    std::string PrnBoldOn;
    std::string PrnBoldOff;
    std::string PrnUnderlineOn;
    std::string PrnUnderlineOff;
    std::string PrnPitchElite;       // 12 characters per inch
    std::string PrnPitchEliteOff;    // back to normal
    std::string PrnGraphicsStart;    // start of one graphics row
    std::string PrnGraphicsEnd;      // after the graphics rows
    std::string PrnGraphicsLineEnd;  // after each graphics row

    std::string& operator[](PrinterString which);
    const std::string& operator[](PrinterString which) const;
};

// The member name of a control string ("PrnFormShort" ...).
std::string_view PrinterStringName(PrinterString which);

// One string a printer type sets, with its bytes.
struct PrinterStringSetting {
    PrinterString Which;
    std::string_view Bytes;
};

// A printer type: all strings of its base type first (0: none), then its own settings.
struct PrinterTypeDefinition {
    int BaseType = 0;
    std::span<const PrinterStringSetting> Settings;
};

constexpr int kFirstPrinterType = 1;
constexpr int kLastPrinterType = 14;

// The table entry of a printer type 1-14; for any other type an entry that sets nothing.
const PrinterTypeDefinition& PrinterTypeTable(int printerType);

// Every string a printer type sets, with the bytes it ends with (base first,
// then the type's own replacements). Empty for types 12-14 and outside 1-14.
std::map<PrinterString, std::string> PrinterTypeSettings(int printerType);

// Sets the strings of the printer type; a string the type does not set keeps
// its value, and a type outside 1-14 changes nothing.
void SelectPrinter(PrinterStrings& strings, int printerType);

}  // namespace kw::print
