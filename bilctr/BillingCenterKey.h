#pragma once
// The billing-center rules of the customer master record and the key under
// which a billing center is filed.
#include <string>

#include "data/CustomerRecord.h"

namespace kw::bilctr {

// An account customer whose account rep is the reserved code "BT".
bool IsBillingCenter(const data::CustomerRecord& c);

// The 22-character key: the class code right-justified in 2, the account
// code (the customer key of the code, a telephone code left-justified in 10)
// and the name code of the last and first names.
std::string MakeBillingCenterKey(const data::CustomerRecord& c);

}  // namespace kw::bilctr
