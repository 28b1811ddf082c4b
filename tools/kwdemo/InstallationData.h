#pragma once
// The records of an installation before they are written, and the small
// builders that the demo generator and the test fixture share.
#include <string>
#include <vector>

#include "base/DecimalReal.h"
#include "data/CustomerRecord.h"
#include "data/TicketRecord.h"

namespace kw::demo {

struct InstallationData {
    std::vector<data::CustomerRecord> customers;  // record n is customers[n - 1]
    std::vector<data::TicketRecord> tickets;
};

// An amount given in cents.
base::DecimalReal Money(long cents);

// A customer with the values of a new record (home branch 1) and status "O".
data::CustomerRecord NewCustomer();

// The A/R fields of an account customer from its aging and this period's
// figures: the current balance is the previous balance less the payments
// plus the charges and the finance charge.
void SetAccount(data::CustomerRecord& c, long previousCents, long paymentCents, long chargeCents,
                long financeCents, long age1Cents, long age2Cents, long age3Cents);

// One line of a ticket: the garment's price and piece count.
struct TicketLine {
    long priceCents;
    int pieces;
    int itemCode;
};

// A ticket: kind 1 drop-in or 2 pick-up; dates as six digits MMDDYY (the
// pick-up and completion dates blank when empty); the amount is split into
// the garments' prices (first part) and sales tax (second part).
struct TicketFacts {
    int kind = 1;
    std::string code;
    long number = 0;
    int department = 0;
    std::string dropIn;      // MMDDYY
    std::string dropInTime;  // HHMM
    std::string due;         // MMDDYY, may be blank
    std::string completed;   // MMDDYY or blank
    std::string pickUp;      // MMDDYY or blank
    std::string clerk;
    std::vector<TicketLine> lines;
};
data::TicketRecord MakeTicket(const TicketFacts& facts);

}  // namespace kw::demo
