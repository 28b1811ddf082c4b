/*
 * Builds the header row and the data rows of the three CSV exports as lists of cells. Header and
 * cells are matched by position alone: nothing here compares their lengths or names, so a column
 * added, removed or moved in one function has to change at the same place in its partner. Fields
 * are turned into text by a formatter for their kind (text, date, time, number or integer), and
 * the record number comes first in each row. The functions keep no state, so they can be called in
 * any order.
 */
#include "tools/kwexport/RecordCells.h"

#include "tools/kwexport/CsvText.h"

namespace kw::kwexport {
namespace {

// Takes long so that record numbers and the integer fields of tickets and items can share it; the
// result is plain decimal digits, with a minus sign for negative values.
std::string IntegerCell(long value) { return std::to_string(value); }

}  // namespace

// Forty-one names that CustomerCells must answer one for one: RollDate is the 24th here and the
// 24th cell there.
Cells CustomerHeader() {
    return {"Record",
            "Status",
            "Code",
            "LastName",
            "FirstName",
            "Address1",
            "Address2",
            "City",
            "State",
            "Zip",
            "Route",
            "CustomerType",
            "Spare1",
            "BillCycle",
            "AccountRep",
            "Branch",
            "ClassCode",
            "Release",
            "MessageCode",
            "TermsCode",
            "TaxCode",
            "CreditLimitCode",
            "Reference",
            "RollDate",
            "LastPaymentDate",
            "FinanceChargeToggle",
            "CurrentPayments",
            "YtdSales",
            "YtdPieces",
            "PtdSales",
            "PtdPieces",
            "PtdFinanceCharges",
            "PreviousBalance",
            "CurrentBalance",
            "CurrentCharges",
            "Age1",
            "Age2",
            "Age3",
            "YtdFinanceCharges",
            "CurrentFinanceCharges",
            "Spare2"};
}

Cells CustomerCells(int record, const data::CustomerRecord& c) {
    return {IntegerCell(record),
            TextCell(c.Status),
            TextCell(c.Code),
            TextCell(c.LastName),
            TextCell(c.FirstName),
            TextCell(c.Address1),
            TextCell(c.Address2),
            TextCell(c.City),
            TextCell(c.State),
            TextCell(c.Zip),
            TextCell(c.Route),
            TextCell(c.CustomerType),
            TextCell(c.Spare1),
            TextCell(c.BillCycle),
            TextCell(c.AccountRep),
            TextCell(c.Branch),
            TextCell(c.ClassCode),
            TextCell(c.Release),
            TextCell(c.MessageCode),
            TextCell(c.TermsCode),
            TextCell(c.TaxCode),
            TextCell(c.CreditLimitCode),
            TextCell(c.Reference),
            DateCell(c.RollDate),
            DateCell(c.LastPaymentDate),
            TextCell(c.FinanceChargeToggle),
            NumberCell(c.CurrentPayments),
            NumberCell(c.YtdSales),
            NumberCell(c.YtdPieces),
            NumberCell(c.PtdSales),
            NumberCell(c.PtdPieces),
            NumberCell(c.PtdFinanceCharges),
            NumberCell(c.PreviousBalance),
            NumberCell(c.CurrentBalance),
            NumberCell(c.CurrentCharges),
            NumberCell(c.Age1),
            NumberCell(c.Age2),
            NumberCell(c.Age3),
            NumberCell(c.YtdFinanceCharges),
            NumberCell(c.CurrentFinanceCharges),
            NumberCell(c.Spare2)};
}

Cells TicketHeader() {
    Cells h = {"Record",     "Kind",        "Code",        "TicketNumber", "Text19",
               "Department", "DropInDate",  "DropInTime",  "Integer41",    "Text43",
               "Integer53",  "PickUpDate",  "PickUpTime",  "Integer65",    "CompletionDate",
               "DueDate",    "DueDateRest", "AmountPart1", "Number85",     "Number89",
               "AmountPart2"};
    for (int i = 1; i <= data::kTicketItemLines; ++i) {
        const std::string item = "Item" + std::to_string(i);
        for (int k = 1; k <= 4; ++k) h.push_back(item + "Integer" + std::to_string(k));
        h.push_back(item + "Number");
        h.push_back(item + "Pieces");
        h.push_back(item + "LastInteger");
    }
    return h;
}

Cells TicketCells(int record, const data::TicketRecord& t) {
    // These three fields carry something after the date, so each fills two columns. For drop-in
    // and pick-up the rest is formatted as a time; for DueDate it is written as split off, under
    // DueDateRest. CompletionDate fills one column.
    const DateAndRest dropIn = SplitDateCell(t.DropInDate);
    const DateAndRest pickUp = SplitDateCell(t.PickUpDate);
    const DateAndRest due = SplitDateCell(t.DueDate);
    Cells c = {IntegerCell(record),
               IntegerCell(t.Kind),
               TextCell(t.Code),
               TextCell(t.TicketNumber),
               TextCell(t.Text19),
               IntegerCell(t.Department),
               dropIn.date,
               TimeCell(dropIn.rest),
               IntegerCell(t.Integer41),
               TextCell(t.Text43),
               IntegerCell(t.Integer53),
               pickUp.date,
               TimeCell(pickUp.rest),
               IntegerCell(t.Integer65),
               DateCell(t.CompletionDate),
               due.date,
               due.rest,
               NumberCell(t.AmountPart1),
               NumberCell(t.Number85),
               NumberCell(t.Number89),
               NumberCell(t.AmountPart2)};
    // Adds the seven cells per line that TicketHeader names. The row lines up with the header only
    // while Items holds kTicketItemLines entries with four Integers each, as neither count is
    // checked here. No line is skipped, even an empty one, since dropping it would shift the cells
    // behind it to the left.
    for (const data::TicketItem& item : t.Items) {
        for (auto v : item.Integers) c.push_back(IntegerCell(v));
        c.push_back(NumberCell(item.Number));
        c.push_back(IntegerCell(item.Pieces));
        c.push_back(IntegerCell(item.LastInteger));
    }
    return c;
}

Cells ItemHeader() {
    return {"Record",     "Code",       "Key",        "ItemText1",      "ItemText2",  "ItemText3",
            "ItemType",   "ItemDate",   "ItemText6",  "ItemDepartment", "ItemTicket", "ItemNumber9",
            "ItemPieces", "ItemReal11", "ItemReal12", "ItemAmount",     "ItemReal14"};
}

// Code is the first kItemKeyCodeLength characters of key, and Key repeats the whole of it. A key
// no longer than that gives both columns the same text.
Cells ItemCells(int record, const std::string& key, const data::ItemRecord& i) {
    return {IntegerCell(record),
            TextCell(key.substr(0, std::min<std::size_t>(key.size(), data::kItemKeyCodeLength))),
            TextCell(key),
            TextCell(i.ItemText1),
            TextCell(i.ItemText2),
            TextCell(i.ItemText3),
            TextCell(i.ItemType),
            DateCell(i.ItemDate),
            TextCell(i.ItemText6),
            IntegerCell(i.ItemDepartment),
            TextCell(i.ItemTicket),
            IntegerCell(i.ItemNumber9),
            IntegerCell(i.ItemPieces),
            NumberCell(i.ItemReal11),
            NumberCell(i.ItemReal12),
            NumberCell(i.ItemAmount),
            NumberCell(i.ItemReal14)};
}

}  // namespace kw::kwexport
