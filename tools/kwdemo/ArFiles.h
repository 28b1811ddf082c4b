#pragma once
// The accounts-receivable files of an installation, written through the A/R
// record modules: the item file KWA1.DAT with its index (key 1: customer code
// in 10 characters, entry kind, entry number in 9), the terms, message, rate
// and limit tables, and the statement settings KWS1.DAT.
#include <string>
#include <vector>

#include "data/ArItem.h"
#include "data/CustomerRecord.h"
#include "platform/Result.h"
#include "tools/kwdemo/DemoCalendar.h"

namespace kw::demo {

// The open entries of one account customer that add up to its period's
// figures: payments (part of them a credit for some customers), charges over
// the departments, and the finance charge as a debit. seq numbers the
// customer; firstNumber is the entry number of the first entry. The entries
// are dated in the calendar's month up to today.
std::vector<data::ItemRecord> CustomerItems(const data::CustomerRecord& c, int seq,
                                            long firstNumber, const DemoCalendar& calendar);

// The items of every account customer, in customer order (as many customers
// as the item file's 32766 records hold), and the tables.
platform::Status WriteArFiles(const std::string& dir,
                              const std::vector<data::CustomerRecord>& customers,
                              const DemoCalendar& calendar);

}  // namespace kw::demo
