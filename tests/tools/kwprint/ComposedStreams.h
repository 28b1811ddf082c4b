#pragma once
// Print streams composed from the project's own print pieces: the control
// strings SelectPrinter sets, the bar-code bytes of PrintBarcode and lines
// composed by PrintLine, laid out as the report, label and statement
// printouts lay out their lines.
#include <string>

#include "print/Barcode.h"
#include "print/PrintLine.h"
#include "print/PrinterControl.h"

namespace kw::render::test {

inline print::PrinterStrings StringsOf(int printerType) {
    print::PrinterStrings strings;
    print::SelectPrinter(strings, printerType);
    return strings;
}

// A mailing label (cards: with the underlined top line and the telephone)
// with the bar code of the code, on 22-line forms (the short-form string).
inline std::string LabelStream(int printerType, const std::string& code, bool card = false,
                               int margin = 0) {
    const print::PrinterStrings s = StringsOf(printerType);
    print::PrintLine line;
    line.Control(s.PrnPitchElite).Control(s.PrnFormShort);
    const int column = margin == 0 ? 1 : margin;
    if (card) {
        line.Tab(column).Control(s.PrnUnderlineOn).Text(std::string(39, ' '));
        line.Control(s.PrnUnderlineOff).EndLine();
    }
    line.Tab(column).Text("MARY JONES");
    if (card) line.Tab(margin + 28).Text(code.substr(0, 3) + "-" + code.substr(3, 7));
    line.EndLine();
    line.Tab(column).Text("12 ELM STREET").EndLine();
    std::string city = "SPRINGFIELD  MA";
    city += std::string(22 - city.size(), ' ') + "01101";
    line.Tab(column);
    if (card) line.Control(s.PrnUnderlineOn);
    line.Text(city);
    if (card) line.Control(s.PrnUnderlineOff);
    line.EndLine();
    line.Control(print::PrintBarcode(s, printerType, code, margin + 4, 4));
    line.FormFeed().EndLine();
    return line.Bytes();
}

// One page of a 124-column report on the full form in compressed print,
// ended as a report ends (normal pitch, form feed).
inline std::string ReportPage(int printerType, int blockLines = 50) {
    const print::PrinterStrings s = StringsOf(printerType);
    print::PrintLine line;
    line.Control(s.PrnFormFull).Control(s.PrnPitchCompressed);
    line.Text("TIME:10:15")
        .Tab(55)
        .Text("KW DRY CLEANERS")
        .Tab(110)
        .Text("DATE: 01/02/24")
        .EndLine();
    line.Text("SORT: CODE > ").Tab(55).Text("ADDRESS - DETAIL").Tab(110).Text("PAGE:  1").EndLine();
    line.Text("INCL: XX=O+(ALL=Y)(PU=N)(DI=N)").Tab(100).Text("CASH & ACCOUNT CUSTOMERS").EndLine();
    line.Text(std::string(124, '-')).EndLine();
    for (int i = 0; i < blockLines; ++i) {
        line.Text("5551234   JONES MARY").Tab(48).Text("12 ELM STREET").Tab(103).Text("Refer:");
        line.Text("X" + std::to_string(i)).EndLine();
    }
    line.EndLine().Tab(54).Text("*  *  *  *  *  *").EndLine();
    line.Control(s.PrnPitchNormal).EndLine();
    line.FormFeed().EndLine();
    return line.Bytes();
}

// The top of a plain-paper statement: underlined rules, the title, and lines
// in 12 pitch.
inline std::string PlainStatementTop(int printerType) {
    const print::PrinterStrings s = StringsOf(printerType);
    print::PrintLine line;
    line.Control(s.PrnPitchElite).EndLine();
    line.Control(s.PrnUnderlineOn).Text(std::string(75, ' ')).EndLine();
    line.Text("                               S T A T E M E N T                           ");
    line.Control(s.PrnUnderlineOff).EndLine();
    line.EndLine();
    line.Tab(5).Text(std::string(53, ' ') + "Page:  1").EndLine();
    line.FormFeed().EndLine();
    return line.Bytes();
}

}  // namespace kw::render::test
