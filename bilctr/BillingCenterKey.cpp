#include "bilctr/BillingCenterKey.h"

#include "data/CustomerKeys.h"
#include "data/TicketRecord.h"

namespace kw::bilctr {

bool IsBillingCenter(const data::CustomerRecord& c) {
    return c.CustomerType == "A" && c.AccountRep == "BT";
}

std::string MakeBillingCenterKey(const data::CustomerRecord& c) {
    std::string account;
    data::MakeCustomerKey(c.Code, account);
    // A telephone key (its first 7 characters read as a number above 0,
    // decimals included) is shorter than 10: it is blank-padded to 10, so
    // the name code always starts at position 13.
    if (data::LeadingCodeValue(account) > base::DecimalReal())
        account = data::JustifiedText(account, 10, false);
    std::string last = c.LastName, first = c.FirstName, name;
    data::MakeNameKey(last, first, name);
    return data::JustifiedText(c.ClassCode, 2, true) + account + name;
}

}  // namespace kw::bilctr
