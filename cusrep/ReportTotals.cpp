/*
 * Adds up the printed customers one at a time and prints the sums with their averages. Add keeps
 * two counts, one of all customers and one of those whose type is not "C", and PrintSummary
 * divides each block by its own count. PrintSummary changes no totals and counts no page lines, so
 * it should run after the last Add, on a page with room for it.
 */
#include "cusrep/ReportTotals.h"

#include <string>

#include "cusrep/ReportText.h"

namespace kw::cusrep {
namespace {

constexpr const char* kAverageLine = "                                             AVERAGE";
// The row labels are all 24 characters long, which keeps these number columns aligned below each
// other; a new label needs the same length.
constexpr const char* kAmountLine = "###,###,###.##     ###,###.##";
constexpr const char* kPiecesLine = "##,###,###,###       ########";

// A total and its average per counted customer (a count of 0 taken as 1).
void PrintTotalLine(print::Printer& printer, const std::string& label,
                    const base::DecimalReal& total, int count, const char* numbers) {
    // A total of 300.00 over 4 customers prints an average of 75.00. With no customers the total
    // is 0 and is divided by 1, so the line shows zeros instead of dividing by zero.
    const base::DecimalReal per = base::DecimalReal::FromInt(count > 0 ? count : 1);
    printer.Template(label + numbers, {total, total / per}).EndLine();
}

}  // namespace

void ReportTotals::Add(const data::CustomerRecord& c) {
    ++CustomersCounted;
    PtdSales += c.PtdSales;
    YtdSales += c.YtdSales;
    PtdPieces += c.PtdPieces;
    YtdPieces += c.YtdPieces;
    // Any type other than "C", even an empty one, goes on to the A/R sums.
    if (c.CustomerType == "C") return;
    ++ArCustomersCounted;
    CurrentFinanceCharges += c.CurrentFinanceCharges;
    YtdFinanceCharges += c.YtdFinanceCharges;
    PtdFinanceCharges += c.PtdFinanceCharges;
    PreviousBalance += c.PreviousBalance;
    CurrentBalance += c.CurrentBalance;
    CurrentPayments += c.CurrentPayments;
    CurrentCharges += c.CurrentCharges;
    Age1 += c.Age1;
    Age2 += c.Age2;
    Age3 += c.Age3;
}

void ReportTotals::PrintSummary(print::Printer& printer, bool withAr) const {
    const int all = CustomersCounted;
    printer.Text(kAverageLine).EndLine();
    printer.Template("CUSTOMERS COUNTED          ###,###,###       CUSTOMER", {all}).EndLine();
    printer.EndLine();
    PrintTotalLine(printer, "        Total Ptd Sales:", PtdSales, all, kAmountLine);
    PrintTotalLine(printer, "        Total Ytd Sales:", YtdSales, all, kAmountLine);
    printer.EndLine();
    PrintTotalLine(printer, "       Total Ptd Pieces:", PtdPieces, all, kPiecesLine);
    PrintTotalLine(printer, "       Total Ytd Pieces:", YtdPieces, all, kPiecesLine);
    if (!withAr) return;

    // The A/R averages use this smaller count: with 10 customers of which 4 are not "C", a balance
    // total of 200.00 averages 50.00, not 20.00.
    const int ar = ArCustomersCounted;
    printer.EndLine();
    printer.EndLine();
    printer.Text(kAverageLine).EndLine();
    printer.Template("A/R CUSTOMERS COUNTED      ###,###,###    A/R CUSTOMER", {ar}).EndLine();
    printer.EndLine();
    PrintTotalLine(printer, "Total Previous Balances:", PreviousBalance, ar, kAmountLine);
    PrintTotalLine(printer, " Total Current Payments:", CurrentPayments, ar, kAmountLine);
    PrintTotalLine(printer, "  Total Current Charges:", CurrentCharges, ar, kAmountLine);
    PrintTotalLine(printer, "Total Cur Finance Chrgs:", CurrentFinanceCharges, ar, kAmountLine);
    printer.EndLine();
    PrintTotalLine(printer, " Total Current Balances:", CurrentBalance, ar, kAmountLine);
    printer.EndLine();
    PrintTotalLine(printer, "Total Ytd Finance Chrgs:", YtdFinanceCharges, ar, kAmountLine);
    PrintTotalLine(printer, "Total Ptd Finance Chrgs:", PtdFinanceCharges, ar, kAmountLine);
    printer.EndLine();
    PrintTotalLine(printer, "        Total Aging 30 :", Age1, ar, kAmountLine);
    PrintTotalLine(printer, "        Total Aging 60 :", Age2, ar, kAmountLine);
    PrintTotalLine(printer, "        Total Aging 90 :", Age3, ar, kAmountLine);
    printer.EndLine();
    // The three ages are summed only here: 100.00, 50.00 and 25.00 print as 175.00.
    PrintTotalLine(printer, "        Total Aging    :", Age1 + Age2 + Age3, ar, kAmountLine);
    printer.EndLine();
    printer.Text(DashLine()).EndLine();
}

}  // namespace kw::cusrep
