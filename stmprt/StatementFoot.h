#pragma once
// The foot of a statement page, after the item area: the period-to-date
// finance-charge notice, the messages (the three general messages, or the
// two lines of the customer's message record), the finance-charge terms when
// they apply, and the form feed. On pre-printed forms with a pause before
// each statement the program beeps and waits for Esc after every page.
#include "stmprt/StatementSession.h"

namespace kw::stmprt {

void PrintFooter(StatementSession& session);

}  // namespace kw::stmprt
