/*
 * Prints the tickets of the current customer and tests beforehand whether a customer has any that
 * count. Both lists go through one function that walks the ticket index, with a small record
 * supplying the kind and the texts. The test and the drop-in list build their selects from the
 * same answers, so they agree on which drop-ins qualify. The customer record in session.data must
 * be loaded before printing, and the lines are added to the page's LineCount, which the rest of
 * the report shares.
 */
#include "cusrep/TicketListing.h"

#include "cusrep/ReportText.h"
#include "data/TicketIndex.h"
#include "frame/RunCutShort.h"

namespace kw::cusrep {
namespace {

constexpr int kListColumn = 13;
constexpr int kNoDropInsColumn = 38;
constexpr int kNoPickUpsColumn = 43;
constexpr int kTicketLineCount = 2;  // a ticket line and its share of the heading

constexpr const char* kDropInHeading =
    "TICKET  DEPARTMENT        COMPLT  DROP-IN    DUE    PIECES     AMOUNT";
constexpr const char* kPickUpHeading =
    "TICKET  DEPARTMENT        COMPLT  DROP-IN  PICK-UP  PIECES      AMOUNT";
// The wide last field takes the delivery tail, so this template needs eight values where the
// pick-up line needs seven.
constexpr const char* kDropInLine =
    R"(\    \  \              \  \    \  \      \ \      \ ###### #######.##\                                     \)";
constexpr const char* kPickUpLine =
    R"(\    \  \              \  \    \  \      \ \      \ ######  #######.##)";
constexpr const char* kDropInTotal =
    R"(\                    \                           << ###### #######.## >> )";
constexpr const char* kPickUpTotal =
    R"(\                    \                           << ######  #######.## >> )";
constexpr const char* kDeliveryHeadingTail = "   DELIVER  AMOUNT PAID   AMOUNT UNPAID";
constexpr const char* kDeliveryLineTail = "   _______  ____________  _____________";

// One of the two lists: its kind, texts and whether the drop-in selects apply.
struct ListKind {
    int kind;
    const char* heading;
    const char* line;
    const char* total;
    const char* totalLabel;
    const char* none;
    int noneColumn;
};

const ListKind kDropIns{
    data::kTicketDropIn, kDropInHeading,         kDropInLine,
    kDropInTotal,        "** TOTAL DROP-INS **", "******* NO DROP-INS INCLUDED *******",
    kNoDropInsColumn};
const ListKind kPickUps{data::kTicketPickUp, kPickUpHeading,         kPickUpLine,
                        kPickUpTotal,        "** TOTAL PICK-UPS **", "******* NO PICK-UPS *******",
                        kNoPickUpsColumn};

// Tickets count departments from 0 and the names start at row 1, so department 0 reads row 1. A
// number outside the table gives an empty name instead of a read past its end.
std::string DepartmentName(const CusrepSession& session, int department) {
    const int i = department + 1;
    return i >= 1 && i <= data::kDepartments ? session.departmentNames[static_cast<size_t>(i)] : "";
}

void PrintList(CusrepSession& session, ReportPage& page, const ListKind& list) {
    auto& ctx = session.ctx;
    print::Printer& printer = session.data.printer;
    const data::CustomerRecord& customer = session.data.customerState.Customer;
    const data::DropInSelects selects = DropInSelectsOf(session.choices);
    const bool dropIns = list.kind == data::kTicketDropIn;
    // The blank delivery columns appear only on the drop-in list of a customer with release code
    // D; heading and line tails are chosen together so that they line up.
    const bool delivery = dropIns && customer.Release == "D";
    const std::string headingTail = delivery ? kDeliveryHeadingTail : "";
    const std::string lineTail = delivery ? kDeliveryLineTail : "";

    int printed = 0;
    int pieces = 0;
    base::DecimalReal amount;
    // The callback returns true for skipped tickets as well, so it never ends the walk itself.
    const data::WalkEnd end = data::WalkCustomerTickets(
        session.data.index, ctx.files, ctx.screen, list.kind, customer.Code,
        [&](data::TicketFile& file) {
            const data::TicketRecord& t = file.Ticket;
            // The key may reach another customer's tickets; only this
            // customer's own tickets of the kind are listed.
            if (t.Kind != list.kind || t.Code != customer.Code) return true;
            // Pick-ups are not filtered by completion or due date.
            if (dropIns && !data::PassesDropInSelects(t, selects)) return true;
            // Waits for the first ticket that qualifies, so a customer without one gets just the
            // text saying so.
            if (printed == 0) printer.Tab(kListColumn).Text(list.heading + headingTail).EndLine();
            const int ticketPieces = data::TicketPieces(t);
            const base::DecimalReal ticketAmount = data::TicketAmount(t);
            std::vector<print::PrintValue> values = {
                t.TicketNumber,
                DepartmentName(session, t.Department),
                t.CompletionDate,
                DisplayDate(ctx.dates, t.DropInDate),
                DisplayDate(ctx.dates, dropIns ? t.DueDate : t.PickUpDate),
                ticketPieces,
                ticketAmount};
            // Added even when the tail is empty, because the template has a field for it.
            if (dropIns) values.emplace_back(lineTail);
            printer.Tab(kListColumn).Template(list.line, values).EndLine();
            ++printed;
            pieces += ticketPieces;
            amount += ticketAmount;
            // Raised before the break test, so the page is judged with this ticket on it. After a
            // break the list goes on without its heading, as printed is no longer 0.
            page.LineCount += kTicketLineCount;
            page.BreakIfFull();
            return true;
        });
    // Tested before the total, so that a walk that did not finish is dealt with before its sums
    // are printed.
    if (end.CutShort()) frame::EndRunCutShort(ctx.screen, "Report", end);

    if (printed > 0) {
        printer.Tab(kListColumn).Template(list.total, {list.totalLabel, pieces, amount}).EndLine();
    } else {
        printer.Tab(list.noneColumn).Text(list.none).EndLine();
    }
    // One line for the total or the "none" text. Three tickets count 3 x 2 + 1 = 7, the heading
    // being covered by the tickets' share.
    page.LineCount += 1;
}

}  // namespace

data::DropInSelects DropInSelectsOf(const ReportChoices& choices) {
    return {choices.CompletedOnly, choices.DueDateFilter, choices.DueDate};
}

bool HasTicketWork(CusrepSession& session, const std::string& code) {
    auto& ctx = session.ctx;
    auto& index = session.data.index;
    // Asked first because it needs the index alone; a hit saves the drop-in test, which also works
    // with the ticket files.
    if (session.choices.ListPickUps == "Y" && data::HasTickets(index, data::kTicketPickUp, code))
        return true;
    data::WalkEnd end;
    // Runs even when drop-ins are not listed, since an active drop-in by itself qualifies the
    // customer.
    const bool listable = data::HasListableDropIn(index, ctx.files, ctx.screen, code,
                                                  DropInSelectsOf(session.choices), end);
    if (end.CutShort()) frame::EndRunCutShort(ctx.screen, "Report", end);
    return listable;
}

void PrintTicketListing(CusrepSession& session, ReportPage& page) {
    if (session.choices.ListDropIns == "Y") PrintList(session, page, kDropIns);
    if (session.choices.ListPickUps == "Y") PrintList(session, page, kPickUps);
}

}  // namespace kw::cusrep
