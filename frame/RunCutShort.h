#pragma once
// The end of a run that an index stopped part-way (a damaged index, an index
// that cannot be read): the operator is told what was left undone and what to
// do, and the program ends with status 2, so that nothing passes for done.
#include <string>

#include "data/IndexWalk.h"
#include "frame/ProgramData.h"
#include "print/CutShortPrintout.h"
#include "screen/Screen.h"

namespace kw::frame {

// The key-bar text for a run (e.g. "Report") that the walk's index cut short.
std::string RunCutShortText(const std::string& run, const data::WalkEnd& end);

// Shows that text and what to do on the message line, waits for Esc, and ends
// the program with status 2. `done` tells what the run did get done before it
// stopped ("" when there is nothing to tell).
[[noreturn]] void EndRunCutShort(screen::Screen& s, const std::string& run,
                                 const data::WalkEnd& end, const std::string& done = "");

// The screen's word on a printout that a run left early.
constexpr const char* kLastFormIncomplete =
    "The last form on the printer is incomplete: the run stopped before its end";

// The guard of a print run's printout: when the run ends early, the current
// form is fed out, the printer type's normal-pitch string sent, and the info
// line says that the last form is incomplete (so does standard error at the
// program's end).
print::CutShortPrintout GuardPrintout(ProgramData& data);

}  // namespace kw::frame
