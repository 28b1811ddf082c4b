#pragma once
// Composes printer output line by line, keeping the print position.
//
// The print position counts printed characters only: control strings (the
// printer strings chosen at start-up) and the form feed take no columns, so
// Tab(n) lines up the same whatever the printer type. Pieces printed one after
// another without a line end continue on the same line; lines are never
// wrapped. Lines end with CR LF.
#include <string>
#include <string_view>
#include <vector>

#include "print/PrintTemplate.h"

namespace kw::print {

class PrintLine {
  public:
    // Printed text; every character takes a column (a CR or LF inside starts
    // the count again at column 1).
    PrintLine& Text(std::string_view text);
    // A template with its values (FormatTemplate), printed as text.
    PrintLine& Template(std::string_view tmpl, const std::vector<PrintValue>& values);
    // Printer control bytes: sent as they stand, taking no columns.
    PrintLine& Control(std::string_view bytes);
    // Moves the print position to column n (counted from 1) with blanks. When
    // the line has already passed column n, the line is ended (CR LF) and the
    // blanks go on the next line up to column n: text is never printed over.
    // n below 1 counts as 1.
    PrintLine& Tab(int n);
    // CR LF; the position goes back to column 1.
    PrintLine& EndLine();
    // The form feed, character 12 (no column; callers end its line).
    PrintLine& FormFeed();

    // The column the next printed character goes to (1 at the start of a line).
    int Column() const { return column_; }
    // The bytes composed so far.
    const std::string& Bytes() const { return bytes_; }
    // Returns the bytes composed so far and clears them; the print position is
    // kept, so a line may go on after a Take.
    std::string Take();
    // Clears the bytes composed so far, keeping the storage for the next
    // line; the print position is kept, as with Take.
    void Clear();

  private:
    std::string bytes_;
    int column_ = 1;
};

}  // namespace kw::print
