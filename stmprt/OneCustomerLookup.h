#pragma once
// The one-customer dialog of a statement run: a telephone number, or with the
// + key a "LAST,FIRST" name, looked up through the customer index; only an
// account customer is taken.
#include "stmprt/StatementSession.h"

namespace kw::stmprt {

// Runs the dialog in the box of rows 2 to 5 (drawn by the caller) until an
// account customer is found (true) or the operator leaves with Esc (false).
// On success the customer is in the working copy and
// runState.OneCustomerRecord, ItemKeyCode and CycleCode are set.
bool ChooseOneCustomer(StatementSession& session);

}  // namespace kw::stmprt
