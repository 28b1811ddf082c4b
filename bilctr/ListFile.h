#pragma once
// The listing of the billing-center file on the screen, 19 lines a page.
#include "bilctr/BilctrSession.h"

namespace kw::bilctr {

constexpr int kListLinesPerPage = 19;

void ListBillingCenterFile(BilctrSession& session);

}  // namespace kw::bilctr
