#pragma once
// The forms alignment test (main-menu choice 4): one page of masks where the
// pre-printed statement prints its data, whatever the stored layout, so that
// the operator can line up the forms before a run.
#include "stmprt/StatementSession.h"

namespace kw::stmprt {

// Loads the stored settings (for the pitch string), asks the operator to
// ready the printer and prints the page; Esc at the prompt prints nothing.
void FormsTest(StatementSession& session);

}  // namespace kw::stmprt
