#pragma once
// The zeroing of the account balances of the charge class members.
#include <string>
#include <vector>

#include "bilctr/BilctrSession.h"
#include "bilctr/CustomerWalk.h"
#include "data/CustomerRecord.h"

namespace kw::bilctr {

// A charge class member: a bill cycle that is not empty and equals the class
// code (the rule the zero screen tells the operator).
bool IsChargeClassMember(const data::CustomerRecord& c);

// What a zeroing did: the members zeroed, and those left because another
// workstation held the customer file's lock longer than the wait.
struct ZeroCounts {
    int zeroed = 0;
    int left = 0;
    std::vector<std::string> leftCodes;
};

// Zeroes the members of the open customer file, each as a locked update of
// the record as it is on disk (only the balance bytes change); a member whose
// lock cannot be had is named on the message line and left. counts tells
// what was done, also when the walk ended early.
CustomerWalkEnd ZeroMembersOfOpenFile(BilctrSession& session, ZeroCounts& counts);

// The key-bar text of the counts.
std::string ZeroSummary(const ZeroCounts& counts);

// The zero screen, the confirmation, then the members zeroed and the counts
// shown at the end. A run cut short by the customer index says so and ends
// with status 2 (a failed write too).
void ZeroChargeClassMembers(BilctrSession& session);

}  // namespace kw::bilctr
