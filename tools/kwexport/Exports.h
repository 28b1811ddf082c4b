#pragma once
// The three exports: customers, tickets and A/R items of an installation as
// tables of typed cells (for CSV or a workbook), each record read through its record module and
// reached through its index (or, for a customer selection, through the sort kit).
#include <string>
#include <vector>

#include "platform/Result.h"
#include "tools/installation/Installation.h"
#include "tools/kwexport/Cell.h"

namespace kw::kwexport {

enum class ExportKind { Customers, Tickets, Items };

struct ExportRequest {
    ExportKind kind = ExportKind::Customers;
    std::vector<std::string> where;  // "FIELD=VALUE", customers only
    std::vector<std::string> order;  // sort fields, customers only
    std::string workstationTag = "1";
};

struct ExportOutcome {
    Table table;                        // the header and one row per record
    std::vector<std::string> warnings;  // records that could not be read (left out)
};

// The export, or why it could not be made (a missing file, a damaged index,
// a bad --where).
platform::Result<ExportOutcome> Export(installation::Installation& inst,
                                       const ExportRequest& request);

}  // namespace kw::kwexport
