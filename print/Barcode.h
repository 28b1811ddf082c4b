#pragma once
// Code 39 bar codes printed as printer graphics: the symbol is built once as a
// row of graphics columns (a bar column or a space column each) and printed
// several times under itself to give it height, with the graphics strings that
// SelectPrinter prepared for the workstation's printer.
#include <string>
#include <string_view>

#include "print/PrinterControl.h"

namespace kw::print {

// The 9-bit Code 39 pattern of a character, first element in the most
// significant bit, 1 for a wide element. Digits, "A" and the start/stop
// character "*" have their own patterns; every other character is the
// Code 39 space.
int Code39Pattern(char c);

// W: a wide element is W + 1 columns (2 for printer types 4, 7, 8 and 11, else 1).
int BarcodeWideExtra(int printerType);

// The byte of a bar column: 255 (all eight needles) for printer types 1, 2, 8,
// 9 and 10, 127 (the upper seven) for every other type. A space column is 0.
char BarcodeBarByte(int printerType);

// The column string C: the start pattern, one pattern per character of the
// text, the stop pattern, each followed by one narrow space column.
std::string BarcodeColumns(int printerType, const std::string& text);

// Sent once before the rows on printer type 8.
inline constexpr std::string_view kType8BarcodeMode =
    "\x1b"
    "n1";

// The exact bytes that print the text as a bar code on the printer type:
// every row starts with leftMargin blanks; rowCount rows (double-strike types
// print each row twice; the raster types 7 and 11 always print 30 rows). The
// caller writes them into the print stream. A printer whose graphics start
// string is empty (types 12-14) gets nothing: no bar code. The printer type is the caller's
// PrinterType, formed from StationOptions at start-up.
std::string PrintBarcode(const PrinterStrings& strings, int printerType, const std::string& text,
                         int leftMargin, int rowCount);

}  // namespace kw::print
