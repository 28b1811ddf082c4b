#pragma once
// Who gets a statement: the rule applied to the customer in the working copy
// with the settings of the run, before anything is shown or printed for it.
#include "stmprt/StatementSession.h"

namespace kw::stmprt {

// False when the run is for one billing cycle and the customer is of another,
// when the balance is 0 or below 0.02, or when its sign does not suit the run
// (a credit-only run prints only negative balances, any other run never does).
bool StatementWanted(const StatementSession& session);

}  // namespace kw::stmprt
