#pragma once
// The build: the billing-center index and data file made anew from every
// billing-center customer of the customer file.
#include "bilctr/BilctrSession.h"

namespace kw::bilctr {

// The build screen, the confirmation, then the file. The build holds the
// billing-center lock from start to end (a second build meanwhile is refused)
// and writes new files beside the files in use, putting them in place only
// when they are complete: a build that does not get through (a kit error, a
// failed insert, a damaged customer index, a failed write, a killed process)
// leaves the files in use as they were. A failed write, or a run cut short
// by the customer index, ends the run (status 2).
void BuildBillingCenterFile(BilctrSession& session);

// The build step for the customer in the working copy; false when the file
// cannot be completed.
bool BuildStep(BilctrSession& session);

}  // namespace kw::bilctr
