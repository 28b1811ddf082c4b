#pragma once
// The zeroing of the account balances of the charge class members.
#include <string>

#include "bilctr/BilctrSession.h"
#include "data/CustomerRecord.h"

namespace kw::bilctr {

// A charge class member: a bill cycle that is not empty and equals the class
// code (the rule the zero screen tells the operator).
bool IsChargeClassMember(const data::CustomerRecord& c);

// Sets the ten balance fields to zero; every other field stays as it is.
void ZeroBalances(data::CustomerRecord& c);

// The zero screen, the confirmation, then every member's record rewritten
// with its balances zeroed (a failed write ends the run, status 2).
void ZeroChargeClassMembers(BilctrSession& session);

}  // namespace kw::bilctr
