#pragma once
// The columns of each export: a header row of field names and the cells of
// one record, taken from the working copy its record module unpacked. Each
// column is named after the working copy's field it shows, in one table with
// the cell it makes, so a name and its value can never part.
#include <string>
#include <vector>

#include "data/ArItem.h"
#include "data/CustomerRecord.h"
#include "data/TicketRecord.h"
#include "tools/kwexport/Cell.h"

namespace kw::kwexport {

std::vector<std::string> CustomerHeader();
Cells CustomerCells(int record, const data::CustomerRecord& customer);

std::vector<std::string> TicketHeader();
Cells TicketCells(int record, const data::TicketRecord& ticket);

// An A/R item with the key that files it: the item record holds no customer
// code of its own, its key begins with it.
struct KeyedItem {
    std::string key;
    data::ItemRecord item;
};
std::vector<std::string> ItemHeader();
Cells ItemCells(int record, const KeyedItem& item);

}  // namespace kw::kwexport
