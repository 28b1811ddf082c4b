#pragma once
// The tickets of the current customer of a customer report: the test for
// open ticket work and the drop-in and pick-up lists printed under it.
#include <string>

#include "cusrep/CusrepSession.h"
#include "cusrep/ReportHeading.h"
#include "data/TicketSelects.h"

namespace kw::cusrep {

// The drop-in selects of the run's answers.
data::DropInSelects DropInSelectsOf(const ReportChoices& choices);

// For a run of customers with active drop-ins only: the customer has a
// pick-up ticket (looked for only when pick-ups are listed) or a drop-in
// ticket that passes the drop-in selects.
bool HasTicketWork(CusrepSession& session, const std::string& code);

// The lists the answers ask for (drop-ins, then pick-ups) under the current
// customer (the customer working record), counted in the page's LineCount; a
// ticket line that passes the page's end is followed by a new page.
void PrintTicketListing(CusrepSession& session, ReportPage& page);

}  // namespace kw::cusrep
