#pragma once
// The ticket questions of a report: which customers to print (all, or only
// those with active drop-ins), which tickets to list under each, the page
// eject on the first sort key, and the drop-in selects.
#include "cusrep/CusrepSession.h"

namespace kw::cusrep {

// Turns the option menus into the frame of the questions, then asks the
// "TICKET INCLUDE SELECTS" form (only its first row for labels) and, when
// drop-ins are to be listed, the "LIST DROP-IN TICKET SELECTS" form. Fills
// the ticket answers of session.choices; answers not asked take their
// not-asked values. False when the first form is left with Esc.
bool TicketQuestions(CusrepSession& session);

}  // namespace kw::cusrep
