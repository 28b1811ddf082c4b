#pragma once
// The totals of a customer report and its summary page: sales and pieces of
// every printed customer, the A/R amounts of the account customers, their
// counts and the averages per customer.
#include "base/DecimalReal.h"
#include "data/CustomerRecord.h"
#include "print/Printer.h"

namespace kw::cusrep {

struct ReportTotals {
    // Counts a printed customer: sales and pieces always, the A/R amounts
    // when its type is not "C".
    void Add(const data::CustomerRecord& customer);

    // The lines of the summary page after its heading; the A/R part is left
    // out when withAr is false (a cash customers run).
    void PrintSummary(print::Printer& printer, bool withAr) const;

    int CustomersCounted = 0;
    int ArCustomersCounted = 0;
    base::DecimalReal PtdSales, YtdSales, PtdPieces, YtdPieces;
    base::DecimalReal PreviousBalance, CurrentPayments, CurrentCharges, CurrentFinanceCharges,
        CurrentBalance, YtdFinanceCharges, PtdFinanceCharges, Age1, Age2, Age3;
};

}  // namespace kw::cusrep
