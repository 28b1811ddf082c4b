/*
 * Prints a customer as lines of fixed columns, each made from a template whose pictures are filled
 * from left to right with the values listed beside it. Nothing but the order ties a value to its
 * picture, so a field added to or taken from a template needs the same change in its list. Callers
 * add the header's line constants to their page count, so a block must print exactly as many lines
 * as its constant says.
 */
#include "cusrep/CustomerBlocks.h"

#include "cusrep/ReportText.h"

namespace kw::cusrep {
namespace {

// The backslashes count in a picture's width: two with eight blanks between them hold 10
// characters, a bare pair holds 2.
constexpr const char* kAddress1 =
    R"(\        \  \                              \ \                       \  \                       \   Refer:\             \)";
constexpr const char* kAddress2 =
    R"(                                             \                       \  \         \    Acc Rep:\\   Class:\\   Route:\    \)";
constexpr const char* kDetail1 =
    R"(            Type:\\    Class:\\  Release:\\    Tax:\\   Ptd Sales :######.##   Ytd Sales :######.##   Lst Payment:\       \)";
constexpr const char* kDetail2 =
    R"(             Rep:\\    Route:\    \         Branch:\\   Ptd Pieces:#,###,###   Ytd Pieces:#,###,###)";
constexpr const char* kAr1 =
    R"(            BCyc:\\    Terms:\\  Credit :\\  B Mes:\\       Ptd FC:######.##   Cur Pmnts :######.##   Prev Bal:#######.##)";
constexpr const char* kAr2 =
    R"(              Finance Charges?: !        Cur FC:######.##   Ytd FC:######.##   Cur Chrgs :######.##    Cur Bal:#######.##)";
constexpr const char* kAr3 =
    R"(\           \  Roll Date:\      \         Age 1:######.##    Age 2:######.##        Age 3:######.##  Total Age:#######.##)";

// The 13-character field at the start of the third A/R line: the past-due
// marker is never printed, so it stays blank.
constexpr const char* kArMarker = "";

}  // namespace

void PrintAddressBlock(print::Printer& printer, const data::CustomerRecord& c) {
    // Name and city each share one picture with a second field, so the state follows the city's
    // text instead of having its own column.
    printer
        .Template(kAddress1, {c.Code, c.LastName + " " + c.FirstName, c.Address1,
                              c.City + " " + c.State, c.Reference})
        .EndLine();
    printer.Template(kAddress2, {c.Address2, c.Zip, c.AccountRep, c.ClassCode, c.Route}).EndLine();
}

void PrintDetailBlock(print::Printer& printer, base::DateTexts& dates,
                      const data::CustomerRecord& c) {
    printer
        .Template(kDetail1, {c.CustomerType, c.ClassCode, c.Release, c.TaxCode, c.PtdSales,
                             c.YtdSales, DisplayDate(dates, c.LastPaymentDate)})
        .EndLine();
    printer.Template(kDetail2, {c.AccountRep, c.Route, c.Branch, c.PtdPieces, c.YtdPieces})
        .EndLine();
}

void PrintArBlock(print::Printer& printer, base::DateTexts& dates, const data::CustomerRecord& c) {
    printer
        .Template(kAr1, {c.BillCycle, c.TermsCode, c.CreditLimitCode, c.MessageCode,
                         c.PtdFinanceCharges, c.CurrentPayments, c.PreviousBalance})
        .EndLine();
    printer
        .Template(kAr2, {c.FinanceChargeToggle, c.CurrentFinanceCharges, c.YtdFinanceCharges,
                         c.CurrentCharges, c.CurrentBalance})
        .EndLine();
    // The marker must stay in the list: it takes the first picture, and without it the roll date
    // would move there. The total is added up here from the three ages.
    printer
        .Template(kAr3, {kArMarker, DisplayDate(dates, c.RollDate), c.Age1, c.Age2, c.Age3,
                         c.Age1 + c.Age2 + c.Age3})
        .EndLine();
}

}  // namespace kw::cusrep
