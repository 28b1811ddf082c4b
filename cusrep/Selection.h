#pragma once
// The selection screens of the customer reports and the program's main loop:
// customer kind, report format, sort keys, include conditions, the ticket
// and label questions, the printer-ready prompt, then the run.
#include <array>
#include <functional>
#include <string>

#include "cusrep/CusrepSession.h"
#include "cusrep/FieldTables.h"
#include "cusrep/ReportRun.h"
#include "platform/Result.h"

namespace kw::cusrep {

// What the main loop calls once the printer is ready: the report run.
using ReportRunner = std::function<void(CusrepSession&)>;

// The main loop; returns when the first menu is left with Esc, after showing
// "Please Stand By..." on the key-help bar (the frame then hands over).
// run is called with the choices of each pass that reaches the printer.
void RunCustomerReports(CusrepSession& session, const ReportRunner& run = RunReport);

// Asks the value of include option number (1-16) and returns it.
std::string IncludeValuePrompt(CusrepSession& session, int number);

// Whether a value typed for include option number (1-16), after its upper
// casing, passes the option's check; bell tells whether a refusal rings.
bool IncludeValueAccepted(int number, const std::string& value, bool& bell);

// A value given for include option number (1-16) as the include prompt keeps
// it: upper case, amounts as their number, codes right-aligned in 2; an error
// says why the prompt would ask again (or that it does not fit the field).
platform::Result<std::string> IncludeValueFromEntry(int number, const std::string& typed);

// The item texts of the sort and include menus (row 0 unused), e.g.
// "A  Cust Code   ": a letter, two blanks and the option's menu name.
const std::array<const char*, kSortOptions + 1>& SortMenuTexts();
const std::array<const char*, kIncludeOptions + 1>& IncludeMenuTexts();

}  // namespace kw::cusrep
