#pragma once
// The zeroing of the account balances of the charge class members.
#include <set>
#include <string>

#include "bilctr/BilctrSession.h"
#include "data/CustomerRecord.h"

namespace kw::bilctr {

// A charge class member: class code and bill cycle both equal to the class
// code of a billing center of the customer file. A billing center is never
// its own member: its balance holds the charges of its whole group.
bool IsChargeClassMember(const data::CustomerRecord& c, const std::set<std::string>& centerClasses);

// Sets the ten balance fields to zero; every other field stays as it is.
void ZeroBalances(data::CustomerRecord& c);

// The zero screen, the confirmation, then every member's record rewritten
// with its balances zeroed (a failed write ends the run, status 2).
void ZeroChargeClassMembers(BilctrSession& session);

}  // namespace kw::bilctr
