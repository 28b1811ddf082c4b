/*
 * Decides by early returns whether the session's current customer gets a statement, reading the
 * session without changing it.
 */
#include "stmprt/StatementWanted.h"

#include "stmprt/StatementText.h"

namespace kw::stmprt {

bool StatementWanted(const StatementSession& session) {
    const data::CustomerRecord& customer = session.data.customerState.Customer;
    const base::DecimalReal& balance = customer.CurrentBalance;
    const base::DecimalReal zero;
    if (!session.runState.EveryoneRun &&
        TrimBlanks(session.runState.CycleCode) != customer.BillCycle)
        return false;
    // Debits below .02 stop here, but a credit of any size goes on to the sign checks: .01 is
    // refused, -.01 is not.
    if (balance.IsZero() || (balance > zero && balance < base::DecimalReal::FromText(".02")))
        return false;
    if (!session.run.CreditOnly && balance < zero) return false;
    if (session.run.CreditOnly && balance > zero) return false;
    return true;
}

}  // namespace kw::stmprt
