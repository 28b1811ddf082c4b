#pragma once
// Report formats 2 to 5: headings, customer blocks, ticket listings, the
// summary page and the closing line.
#include "cusrep/CusrepSession.h"
#include "cusrep/SelectedCustomers.h"

namespace kw::cusrep {

void PrintCustomerReport(CusrepSession& session, SelectedCustomers& customers);

}  // namespace kw::cusrep
