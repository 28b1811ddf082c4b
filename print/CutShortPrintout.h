#pragma once
// The printout of one run, ended cleanly when the run leaves early: a run cut
// short by a damaged index, a stop signal or a write error of another file
// unwinds through this guard, which feeds the current form out and sends the
// normal-pitch string (Printer::EndFormCutShort), so the next job starts at
// the top of a form in normal pitch. A printer that could not be written to
// gets nothing more.
#include <functional>
#include <string>

#include "print/Printer.h"

namespace kw::print {

class CutShortPrintout {
  public:
    // onIncomplete runs after the form was ended (to say so on the screen).
    CutShortPrintout(Printer& printer, std::string normalPitch, std::function<void()> onIncomplete);
    // While the run unwinds from an early end: the form is ended. A run that
    // ends normally has ended its own printout.
    ~CutShortPrintout();
    CutShortPrintout(const CutShortPrintout&) = delete;
    CutShortPrintout& operator=(const CutShortPrintout&) = delete;

  private:
    Printer& printer_;
    std::string normalPitch_;
    std::function<void()> onIncomplete_;
    int unwindingBefore_;  // ends already unwinding when the run began
};

}  // namespace kw::print
