#pragma once
// The selection screens of the customer reports and the program's main loop:
// customer kind, report format, sort keys, include conditions, the ticket
// and label questions, the printer-ready prompt, then the run.
#include <string>

#include "cusrep/CusrepSession.h"

namespace kw::cusrep {

// The main loop; returns when the first menu is left with Esc, after showing
// "Please Stand By..." on the key-help bar (the frame then hands over).
void RunCustomerReports(CusrepSession& session);

// Asks the value of include option number (1-16) and returns it.
std::string IncludeValuePrompt(CusrepSession& session, int number);

}  // namespace kw::cusrep
