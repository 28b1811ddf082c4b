#pragma once
// A printer that fails ends the print run, not the program: the operator is
// told once why (the printer command's own last error line, or the printer
// file's error) and where to read more (the printer log), the run closes its
// files as at its normal end, and the menu it was started from comes back,
// where the printer can be mended and the run started again.
#include <functional>
#include <string>

#include "frame/ProgramContext.h"
#include "print/Printer.h"

namespace kw::frame {

// The end of a print run whose printer failed, travelling from the printer's
// handler to the run that catches it (as platform::ProgramEnd travels to main).
struct PrintRunEnded {};

// The failure's screen: the key bar says the run ended, the info line names
// the printer log (or the printer file), the message line holds the reason,
// cut to fit; waits for Esc and leaves the screen so. The message is the
// device's own ("The printer command ended with status 1").
void ShowPrinterFailure(ProgramContext& ctx, const std::string& message);

// The printer's handler of the programs: ShowPrinterFailure, then the run
// ends (PrintRunEnded). A stop signal ends the program instead.
[[noreturn]] void EndPrintRun(ProgramContext& ctx, const std::string& message);

// Runs a part of a print run; false when the printer failed and the part was
// left (its failure shown already), true when it ran to its end.
bool UntilPrinterFails(const std::function<void()>& part);

// Ends the print job of a run: a failure of its last bytes is shown like any
// other; false then.
bool EndPrintJob(print::Printer& printer);

}  // namespace kw::frame
