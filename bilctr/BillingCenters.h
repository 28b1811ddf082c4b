#pragma once
// The main menu of the billing-center program: build, list and zero, until
// Esc leaves the program.
#include "bilctr/BilctrSession.h"

namespace kw::bilctr {

// The preparation after the start-up (the billing-center drive), then the
// menu loop. Returns when the menu is left with Esc.
void RunBillingCenters(BilctrSession& session);

}  // namespace kw::bilctr
