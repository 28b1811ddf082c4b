/*
 * Prints one open entry for each call and keeps the place on the page between calls in BodyLines
 * and RightColumnNext. An entry that finds the item area full first ends the page and starts the
 * next. A line is counted when it is closed, so an entry put in the left column leaves its line
 * open and uncounted when the call returns.
 */
#include "stmprt/StatementItems.h"

#include "base/Dates.h"
#include "screen/TextFormat.h"
#include "stmprt/StatementFoot.h"
#include "stmprt/StatementHeading.h"
#include "stmprt/StatementText.h"

namespace kw::stmprt {
namespace {

constexpr const char* kPaymentTemplate = "\\   \\ \\                 \\ ###,###.##";
constexpr const char* kEntryTemplate = "\\   \\ \\      \\ \\      \\ \\  \\#####.##";

std::string Description(const StatementSession& session, const data::ItemRecord& item) {
    if (item.ItemType == "2") return "  CR";
    if (item.ItemType == "3") return "  DB";
    if (item.ItemType == "4") {
        // A department index outside 0-9 names no department.
        const int index = item.ItemDepartment + 1;
        if (index < 1 || index > data::kDepartments) return "";
        return TrimBlanks(session.departmentNames[static_cast<std::size_t>(index)]);
    }
    return "";
}

std::string Pieces(const data::ItemRecord& item) {
    if (item.ItemPieces <= 0) return "";
    std::string text;
    int mode = 0;
    screen::PadRight(mode, 4, item.ItemPieces, text);
    return text;
}

}  // namespace

void PrintEntry(StatementSession& session) {
    StatementState& st = session.statement;
    print::Printer& printer = session.data.printer;
    const data::ItemRecord& item = session.ar.Item;

    // A payment takes two lines and can step from 24 to 26, so the test is not for equality.
    // BodyLines grows where RightColumnNext is cleared, so no line is open when the page ends.
    if (st.BodyLines >= kItemAreaEnd) {
        PrintFooter(session);
        PrintHeading(session);
    }
    // Payments and credits are stored positive and print as negative amounts.
    base::DecimalReal amount = item.ItemAmount;
    if (item.ItemType == "1" || item.ItemType == "2") amount = -amount;
    std::string date = item.ItemDate;
    base::FormatDate(session.ctx.dates, date);
    // FormatDate leaves its result in the shared date texts; the first five characters drop the
    // year.
    const std::string dateText = session.ctx.dates.DateText.substr(0, 5);
    // Type "5" prints whatever text is still in PaymentText from before.
    if (item.ItemType == "1") session.PaymentText = "Payment-Thank You";

    if (item.ItemType == "1" || item.ItemType == "5") {
        printer.Template(kPaymentTemplate, {dateText, session.PaymentText, amount}).EndLine();
        printer.EndLine();
        st.BodyLines += 2;
        st.RightColumnNext = false;
        return;
    }
    const std::string ticket = LastCharacters(TrimBlanks(item.ItemTicket), 8);
    printer.Template(kEntryTemplate,
                     {dateText, ticket, Description(session, item), Pieces(item), amount});
    if (st.RightColumnNext) {
        printer.EndLine();
        st.RightColumnNext = false;
        st.BodyLines += 1;
    } else {
        printer.Tab(kRightColumn);
        st.RightColumnNext = true;
    }
}

}  // namespace kw::stmprt
