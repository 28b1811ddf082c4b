#pragma once
// The columns of each export: a header row of field names and the cells of
// one record, taken from the working copy its record module unpacked.
#include <string>
#include <vector>

#include "data/ArItem.h"
#include "data/CustomerRecord.h"
#include "data/TicketRecord.h"

namespace kw::kwexport {

using Cells = std::vector<std::string>;

Cells CustomerHeader();
Cells CustomerCells(int record, const data::CustomerRecord& customer);

Cells TicketHeader();
Cells TicketCells(int record, const data::TicketRecord& ticket);

// An A/R item with the key that files it: the item record holds no customer
// code of its own, its key begins with it.
Cells ItemHeader();
Cells ItemCells(int record, const std::string& key, const data::ItemRecord& item);

}  // namespace kw::kwexport
