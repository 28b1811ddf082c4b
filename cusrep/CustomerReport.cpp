#include "cusrep/CustomerReport.h"

#include <optional>

#include "cusrep/CustomerBlocks.h"
#include "cusrep/ReportHeading.h"
#include "cusrep/ReportText.h"
#include "cusrep/ReportTotals.h"
#include "cusrep/TicketListing.h"
#include "data/FileTable.h"
#include "screen/Messages.h"

namespace kw::cusrep {
namespace {

constexpr int kStarsColumn = kReportWidth / 2 - 16 / 2;

// The value of the first sort key's field that a change of starts a new
// page; none for Code, Name and Ytd Sales.
std::optional<std::string> PageBreakValue(const std::string& sortChoice,
                                          const data::CustomerRecord& c) {
    switch (data::NumericValueOf(sortChoice)) {
        case 3:
            return c.City;
        case 4:
            return c.Zip;
        case 5:
            return c.Release;
        case 6:
            return c.Branch;
        case 7:
            return c.TaxCode;
        case 8:
            return c.ClassCode;
        case 9:
            return c.AccountRep;
        case 10:
            return c.Route;
        case 11:
            return c.Reference;
        case 13:
            return c.BillCycle;
        case 14:
            return c.TermsCode;
        case 15:
            return c.MessageCode;
        case 16:
            return c.CreditLimitCode;
        case 17:
            return c.FinanceChargeToggle;
        default:
            return std::nullopt;
    }
}

// The page ejects on a change of the first sort key. The first page is
// started with the first customer printed, so a run that prints no customer
// prints no heading; a change met on a page that holds only its heading
// takes the new value without starting yet another page.
class PageEject {
  public:
    PageEject(ReportPage& page, std::string sortChoice)
        : page_(page), sortChoice_(std::move(sortChoice)) {}

    void Before(const data::CustomerRecord& customer) {
        const std::optional<std::string> value = PageBreakValue(sortChoice_, customer);
        if (!started_) {
            started_ = true;
            breakValue_ = value.value_or("");
            page_.FirstPage();
            return;
        }
        if (!value || *value == breakValue_) return;
        breakValue_ = *value;
        if (!page_.OnlyHeading()) page_.NewPage();
    }

  private:
    ReportPage& page_;
    std::string sortChoice_;
    bool started_ = false;
    std::string breakValue_;
};

void PrintCustomerBlocks(CusrepSession& session, ReportPage& page) {
    print::Printer& printer = session.data.printer;
    base::DateTexts& dates = session.ctx.dates;
    const data::CustomerRecord& customer = session.data.customerState.Customer;
    const int format = session.choices.ReportFormat;
    const bool detail = format == 3 || format == 5;
    const bool ar = (format == 4 || format == 5) &&
                    !(customer.CustomerType == "C" && session.choices.CustomerSelection == 3);

    PrintAddressBlock(printer, customer);
    page.LineCount += kAddressLines;
    if (detail) {
        PrintDetailBlock(printer, dates, customer);
        page.LineCount += kDetailLines;
    }
    if (ar) {
        PrintArBlock(printer, dates, customer);
        page.LineCount += kArLines;
    }
}

}  // namespace

void PrintCustomerReport(CusrepSession& session, SelectedCustomers& customers) {
    auto& ctx = session.ctx;
    const ReportChoices& choices = session.choices;
    print::Printer& printer = session.data.printer;
    const data::CustomerRecord& customer = session.data.customerState.Customer;
    const bool listTickets = choices.ListPickUps == "Y" || choices.ListDropIns == "Y";

    screen::ShowKeyBar(ctx.screen, " Printing Customer Report ");
    printer.Control(ctx.printerStrings.PrnFormFull).Control(ctx.printerStrings.PrnPitchCompressed);

    // The form length just set puts the paper at the top of a 66-line form.
    // A page that would run past the form's last line takes a new page there.
    printer.StartForm(kFormLines);
    ReportPage page(session);
    printer.OnSheetRunOnto([&page] { page.NewPage(); });
    // The new page belongs to this run only, however the run ends.
    struct NewPageOfThisRun {
        print::Printer& printer;
        ~NewPageOfThisRun() { printer.OnSheetRunOnto(nullptr); }
    } newPageOfThisRun{printer};
    ReportTotals totals;
    PageEject eject(page, choices.SortChoice[1]);
    if (!choices.PageEjectOnChange) page.PrintHeading();

    for (int i = 1; i <= customers.Count(); ++i) {
        customers.Read(i);
        const bool printed =
            customers.PassesKindFilter() &&
            (choices.PrintAllCustomers == "Y" || HasTicketWork(session, customer.Code));
        if (!printed) continue;
        // A full page is followed by a new one only when a customer is printed
        // on it: after the last customer the summary starts its own page, so no
        // page holds only its heading.
        page.BreakIfFull();
        if (choices.PageEjectOnChange) eject.Before(customer);
        PrintCustomerBlocks(session, page);
        if (listTickets) {
            printer.EndLine();
            page.LineCount += 1;
            PrintTicketListing(session, page);
        }
        printer.Text(DashLine()).EndLine();
        page.LineCount += 1;
        totals.Add(customer);
    }

    if (totals.CustomersCounted > 0) {
        page.ReportTitle = "CUSTOMER SUMMARY TOTALS";
        page.NewPage();
        totals.PrintSummary(printer, choices.CustomerSelection != 1);
    }
    printer.EndLine();
    printer.Tab(kStarsColumn).Text("*  *  *  *  *  *").EndLine();
    printer.Control(ctx.printerStrings.PrnPitchNormal).EndLine();
    printer.FormFeedLine();
}

}  // namespace kw::cusrep
