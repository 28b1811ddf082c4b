#pragma once
// The data files of an installation, written through the record packers, the
// numbered files and the index kit: the customer file KWC1.DAT with its
// two-key index, the ticket file KWR1.DAT with its three-key index, and the
// ten records of the department table KWP1.DAT.
#include <array>
#include <string>
#include <vector>

#include "data/CustomerRecord.h"
#include "data/TicketRecord.h"
#include "platform/Result.h"

namespace kw::demo {

// Customers in the order given; record n of the file is customer n, keyed
// under its code (key 1) and its name key (key 2).
platform::Status WriteCustomerFile(const std::string& dir,
                                   const std::vector<data::CustomerRecord>& customers);

// Tickets in the order given, keyed by kind and ticket number (key 1), kind
// and customer code (key 2) and kind and clerk (key 3, from the text at
// position 19).
platform::Status WriteTicketFile(const std::string& dir,
                                 const std::vector<data::TicketRecord>& tickets);

// The department names, department number n being name n + 1.
const std::array<std::string, 10>& DemoDepartmentNames();
platform::Status WriteDepartmentTable(const std::string& dir);

}  // namespace kw::demo
