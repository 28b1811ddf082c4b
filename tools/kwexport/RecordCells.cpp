/*
 * Turns an unpacked customer, ticket or A/R item record into a row of typed cells, and gives the
 * header row that goes with it. Each kind of record has one static table of columns, built at its
 * first use, whose entries pair a name with a function that makes the cell. HeaderOf walks such a
 * table for the names and CellsOf walks the same table for the values, both putting the record
 * number first, so header and row agree in length and order. Adding, dropping or moving a column
 * means changing its table entry alone.
 */
#include "tools/kwexport/RecordCells.h"

#include <algorithm>
#include <functional>

#include "tools/kwexport/CsvText.h"

namespace kw::kwexport {
namespace {

// The tables below fill the two members by position, so the name must stay first and the cell
// function second.
template <class Record>
struct Column {
    std::string name;
    // A std::function rather than a plain function pointer, because the ticket's item columns
    // capture their line and integer indexes.
    std::function<Cell(const Record&)> cell;
};

// The order of the entries is the order of the columns in the export.
template <class Record>
using Columns = std::vector<Column<Record>>;

Cell Text(std::string_view stored) { return {CellKind::Text, TextCell(stored)}; }
Cell Count(long value) { return {CellKind::Count, std::to_string(value)}; }
// The field's type picks between the two Count overloads, so KW_COUNT serves integer and
// DecimalReal fields alike.
Cell Count(const base::DecimalReal& value) { return {CellKind::Count, NumberCell(value)}; }
// The text is the same as Count makes of a DecimalReal; only the kind differs, and from it the
// workbook writer picks the format with two decimals.
Cell Amount(const base::DecimalReal& value) { return {CellKind::Amount, NumberCell(value)}; }
Cell Date(std::string_view date6) { return {CellKind::Date, DateCell(date6)}; }
// DatePart, TimePart and RestPart split the same stored text with SplitDateCell and each keep one
// side, so two columns can show one field without changing the record.
Cell DatePart(std::string_view stored) { return {CellKind::Date, SplitDateCell(stored).date}; }
Cell TimePart(std::string_view stored) {
    return {CellKind::Time, TimeCell(SplitDateCell(stored).rest)};
}
// The rest goes out as SplitDateCell returns it, without TimeCell, because what follows the due
// date is text and not a time.
Cell RestPart(std::string_view stored) { return {CellKind::Text, SplitDateCell(stored).rest}; }

// A column per field of the working copy, named as the field is.
#define KW_TEXT(R, field)                                \
    {                                                    \
#field, [](const R& r) { return Text(r.field); } \
    }
#define KW_COUNT(R, field)                                \
    {                                                     \
#field, [](const R& r) { return Count(r.field); } \
    }
#define KW_AMOUNT(R, field)                                \
    {                                                      \
#field, [](const R& r) { return Amount(r.field); } \
    }
// For fields shown as a date alone; a field with a time or text after its digits gets hand-written
// entries with DatePart and TimePart or RestPart instead.
#define KW_DATE(R, field)                                \
    {                                                    \
#field, [](const R& r) { return Date(r.field); } \
    }

using data::CustomerRecord;
using data::TicketRecord;

// The table is built on the first call and lives until the program ends, so the reference returned
// stays valid and exporting many records builds it once.
const Columns<CustomerRecord>& CustomerColumns() {
    static const Columns<CustomerRecord> columns = {
        KW_TEXT(CustomerRecord, Status),
        KW_TEXT(CustomerRecord, Code),
        KW_TEXT(CustomerRecord, LastName),
        KW_TEXT(CustomerRecord, FirstName),
        KW_TEXT(CustomerRecord, Address1),
        KW_TEXT(CustomerRecord, Address2),
        KW_TEXT(CustomerRecord, City),
        KW_TEXT(CustomerRecord, State),
        KW_TEXT(CustomerRecord, Zip),
        KW_TEXT(CustomerRecord, Route),
        KW_TEXT(CustomerRecord, CustomerType),
        KW_TEXT(CustomerRecord, Spare1),
        KW_TEXT(CustomerRecord, BillCycle),
        KW_TEXT(CustomerRecord, AccountRep),
        KW_TEXT(CustomerRecord, Branch),
        KW_TEXT(CustomerRecord, ClassCode),
        KW_TEXT(CustomerRecord, Release),
        KW_TEXT(CustomerRecord, MessageCode),
        KW_TEXT(CustomerRecord, TermsCode),
        KW_TEXT(CustomerRecord, TaxCode),
        KW_TEXT(CustomerRecord, CreditLimitCode),
        KW_TEXT(CustomerRecord, Reference),
        KW_DATE(CustomerRecord, RollDate),
        KW_DATE(CustomerRecord, LastPaymentDate),
        KW_TEXT(CustomerRecord, FinanceChargeToggle),
        KW_AMOUNT(CustomerRecord, CurrentPayments),
        KW_AMOUNT(CustomerRecord, YtdSales),
        KW_COUNT(CustomerRecord, YtdPieces),
        KW_AMOUNT(CustomerRecord, PtdSales),
        KW_COUNT(CustomerRecord, PtdPieces),
        KW_AMOUNT(CustomerRecord, PtdFinanceCharges),
        KW_AMOUNT(CustomerRecord, PreviousBalance),
        KW_AMOUNT(CustomerRecord, CurrentBalance),
        KW_AMOUNT(CustomerRecord, CurrentCharges),
        KW_AMOUNT(CustomerRecord, Age1),
        KW_AMOUNT(CustomerRecord, Age2),
        KW_AMOUNT(CustomerRecord, Age3),
        KW_AMOUNT(CustomerRecord, YtdFinanceCharges),
        KW_AMOUNT(CustomerRecord, CurrentFinanceCharges),
        KW_COUNT(CustomerRecord, Spare2),
    };
    return columns;
}

// The ticket's date fields carry a time (drop-in, pick-up) or more text (due
// date) after their six date digits: one column for each part.
Columns<TicketRecord> MakeTicketColumns() {
    // The columns that exist once per ticket come first; the loop below then appends seven for
    // each item line.
    Columns<TicketRecord> columns = {
        KW_COUNT(TicketRecord, Kind),
        KW_TEXT(TicketRecord, Code),
        KW_TEXT(TicketRecord, TicketNumber),
        KW_TEXT(TicketRecord, Text19),
        KW_COUNT(TicketRecord, Department),
        {"DropInDate", [](const TicketRecord& t) { return DatePart(t.DropInDate); }},
        {"DropInTime", [](const TicketRecord& t) { return TimePart(t.DropInDate); }},
        KW_COUNT(TicketRecord, Integer41),
        KW_TEXT(TicketRecord, Text43),
        KW_COUNT(TicketRecord, Integer53),
        {"PickUpDate", [](const TicketRecord& t) { return DatePart(t.PickUpDate); }},
        {"PickUpTime", [](const TicketRecord& t) { return TimePart(t.PickUpDate); }},
        KW_COUNT(TicketRecord, Integer65),
        KW_DATE(TicketRecord, CompletionDate),
        {"DueDate", [](const TicketRecord& t) { return DatePart(t.DueDate); }},
        {"DueDateRest", [](const TicketRecord& t) { return RestPart(t.DueDate); }},
        KW_AMOUNT(TicketRecord, AmountPart1),
        KW_COUNT(TicketRecord, Number85),
        KW_COUNT(TicketRecord, Number89),
        KW_AMOUNT(TicketRecord, AmountPart2),
    };
    // Items1..Items10, each with the fields of a ticket item line.
    for (int i = 0; i < data::kTicketItemLines; ++i) {
        // Names count from 1 while the arrays count from 0: i = 2 and k = 3 give
        // "Items3Integers4", which reads Items[2].Integers[3].
        const std::string line = "Items" + std::to_string(i + 1);
        // The indexes are captured by value because the functions run long after these loops have
        // ended; captured by reference they would refer to variables that are gone.
        for (int k = 0; k < 4; ++k)
            columns.push_back(
                {line + "Integers" + std::to_string(k + 1),
                 [i, k](const TicketRecord& t) { return Count(t.Items[i].Integers[k]); }});
        columns.push_back(
            {line + "Number", [i](const TicketRecord& t) { return Count(t.Items[i].Number); }});
        columns.push_back(
            {line + "Pieces", [i](const TicketRecord& t) { return Count(t.Items[i].Pieces); }});
        columns.push_back({line + "LastInteger",
                           [i](const TicketRecord& t) { return Count(t.Items[i].LastInteger); }});
    }
    return columns;
}

// Keeps the one built table, as CustomerColumns does; the building sits in a function of its own
// because the item lines need a loop, which an initializer list cannot hold.
const Columns<TicketRecord>& TicketColumns() {
    static const Columns<TicketRecord> columns = MakeTicketColumns();
    return columns;
}

// The fields are reached through the item member, so the macros name these columns
// "item.ItemText1" and so on; ColumnName takes the prefix off for the header.
const Columns<KeyedItem>& ItemColumns() {
    static const Columns<KeyedItem> columns = {
        {"Code",
         [](const KeyedItem& k) {
             // The customer code is the front of the key. A key shorter than the code length is
             // shown whole, and an empty key gives an empty piece.
             return Text(
                 k.key.substr(0, std::min<std::size_t>(k.key.size(), data::kItemKeyCodeLength)));
         }},
        {"Key", [](const KeyedItem& k) { return Text(k.key); }},
        KW_TEXT(KeyedItem, item.ItemText1),
        KW_TEXT(KeyedItem, item.ItemText2),
        KW_TEXT(KeyedItem, item.ItemText3),
        KW_TEXT(KeyedItem, item.ItemType),
        KW_DATE(KeyedItem, item.ItemDate),
        KW_TEXT(KeyedItem, item.ItemText6),
        KW_COUNT(KeyedItem, item.ItemDepartment),
        KW_TEXT(KeyedItem, item.ItemTicket),
        KW_COUNT(KeyedItem, item.ItemNumber9),
        KW_COUNT(KeyedItem, item.ItemPieces),
        KW_COUNT(KeyedItem, item.ItemReal11),
        KW_COUNT(KeyedItem, item.ItemReal12),
        KW_AMOUNT(KeyedItem, item.ItemAmount),
        KW_COUNT(KeyedItem, item.ItemReal14),
    };
    return columns;
}

#undef KW_TEXT
#undef KW_COUNT
#undef KW_AMOUNT
#undef KW_DATE

// "item.ItemAmount" is shown as "ItemAmount".
std::string ColumnName(const std::string& name) {
    // Searches from the end, so only the last part of a nested name is left; a name without a dot
    // is returned unchanged.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

template <class Record>
std::vector<std::string> HeaderOf(const Columns<Record>& columns) {
    // This extra first name pairs with the record number that CellsOf puts first; change one only
    // together with the other.
    std::vector<std::string> header = {"Record"};
    for (const auto& c : columns) header.push_back(ColumnName(c.name));
    return header;
}

// Makes the row for one record: the number passed in, then one cell per table entry in table
// order, so it has columns.size() + 1 cells, as the header has.
template <class Record>
Cells CellsOf(const Columns<Record>& columns, int record, const Record& r) {
    Cells cells = {Count(record)};
    cells.reserve(columns.size() + 1);
    for (const auto& c : columns) cells.push_back(c.cell(r));
    return cells;
}

}  // namespace

std::vector<std::string> CustomerHeader() { return HeaderOf(CustomerColumns()); }
Cells CustomerCells(int record, const data::CustomerRecord& c) {
    return CellsOf(CustomerColumns(), record, c);
}

std::vector<std::string> TicketHeader() { return HeaderOf(TicketColumns()); }
Cells TicketCells(int record, const data::TicketRecord& t) {
    return CellsOf(TicketColumns(), record, t);
}

std::vector<std::string> ItemHeader() { return HeaderOf(ItemColumns()); }
Cells ItemCells(int record, const KeyedItem& item) { return CellsOf(ItemColumns(), record, item); }

}  // namespace kw::kwexport
