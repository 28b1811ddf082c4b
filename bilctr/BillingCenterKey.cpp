/*
 * Decides which customers are billing centers and composes their filing key, class code first, so
 * a two-character prefix finds the center of a class.
 */
#include "bilctr/BillingCenterKey.h"

#include "data/CustomerKeys.h"
#include "data/FileTable.h"
#include "data/TicketRecord.h"

namespace kw::bilctr {

bool IsBillingCenter(const data::CustomerRecord& c) {
    return c.CustomerType == "A" && c.AccountRep == "BT";
}

std::string MakeBillingCenterKey(const data::CustomerRecord& c) {
    std::string account;
    data::MakeCustomerKey(c.Code, account);
    // Padding to 10 applies only when the first seven characters have a value above zero.
    if (data::NumericValueOf(c.Code.substr(0, 7)) > 0)
        account = data::JustifiedText(account, 10, false);
    std::string last = c.LastName, first = c.FirstName, name;
    data::MakeNameKey(last, first, name);
    return data::JustifiedText(c.ClassCode, 2, true) + account + name;
}

}  // namespace kw::bilctr
