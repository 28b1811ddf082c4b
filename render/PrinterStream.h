#pragma once
// Reads a print stream as the programs write it to the printer device and
// lays out the pages the printer of the given type would have printed.
//
// The stream's control strings are those SelectPrinter sets for the type
// (PrinterVocabulary); CR, LF and form feed move the paper. Graphics rows are
// drawn by the family's own model:
//  - dot-matrix types (1, 2, 8, 9, 10): ESC "K" n1 n2 and n1 + 256 n2 columns
//    of 8 dots (top dot in the high bit), 60 columns an inch, dots 1/72 inch
//    high; ESC "1" sets 7/72 inch line spacing, ESC "2" 1/6 inch, and ESC "A" n
//    makes the next ESC "2" set n/72 inch;
//  - PCL types (7, 11): after the start string, n "W" and n bytes of one raster
//    row at the start string's resolution; each row moves the position one dot
//    row down and back to the left edge;
//  - types 3 to 6: the bytes between the start string and the line-end string
//    are columns of the same model; the line end returns the carriage and
//    moves the paper one row of seven dots (7/72 inch).
// A form feed starts a new form; so does a line that passes the form length.
// Bytes the type does not understand are skipped and counted.
#include <string_view>

#include "render/PageModel.h"

namespace kw::render {

Printout InterpretPrinterStream(int printerType, std::string_view bytes);

}  // namespace kw::render
