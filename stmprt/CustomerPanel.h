#pragma once
// The customer lines at the top of the statement screen (rows 3 and 4, inside
// the box of rows 2 to 5): code, name, balance, billing cycle, message code,
// terms code and finance-charge toggle of the customer in the working copy.
#include "stmprt/StatementSession.h"

namespace kw::stmprt {

void ShowCustomerPanel(StatementSession& session);

// The code as the panel shows it: a telephone key as its first 3 characters,
// "-" and characters 4 to 10; a name key as its first 7 characters, a blank
// and characters 8 to 10.
std::string PanelCodeText(const std::string& code);

}  // namespace kw::stmprt
