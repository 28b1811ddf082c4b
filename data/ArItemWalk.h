#pragma once
// The walk over one customer's A/R items in key order: the entries of key 1
// of the item index whose first 10 characters are the customer's code as key 1
// stores it (left-justified, blank-padded), and no other.
#include <functional>
#include <string>

#include "data/ArRecords.h"
#include "data/IndexAccess.h"
#include "data/IndexWalk.h"

namespace kw::data {

constexpr int kItemFileNo = 2;  // the item file is opened with its index as file 2

// For each entry: the item record is read into ar.Item, then entry() runs.
// itemKeyCode is the code padded to 10 (ItemKeyCodeOf). The walk ends at the
// first key of another customer; an index error or a step that does not move
// forward cuts it short. The entry may use the index and the files; the walk
// goes on from the whole key and record it stood on.
WalkEnd WalkCustomerItems(data::IndexAccess& index, ArRecords& ar, const std::string& itemKeyCode,
                          const std::function<void()>& entry, int fileNo = kItemFileNo);

}  // namespace kw::data
