#pragma once
// The build: the billing-center index and data file made anew from every
// billing-center customer of the customer file.
#include "bilctr/BilctrSession.h"

namespace kw::bilctr {

// The build screen, the confirmation, then the file. A build that does not
// get through (a kit error, a failed insert) leaves no billing-center file
// behind, so that no half-built file is taken for a whole one; a failed write
// of a data record ends the run (status 2) the same way.
void BuildBillingCenterFile(BilctrSession& session);

// The build step for the customer in the working copy; false when the file
// cannot be completed.
bool BuildStep(BilctrSession& session);

}  // namespace kw::bilctr
