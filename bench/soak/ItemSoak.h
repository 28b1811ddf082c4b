#pragma once
// kwsoak's workstation that adds and changes A/R items of account customers
// while statement runs read them, each record on the file server before the
// index entry that leads to it.
#include <string>
#include <vector>

namespace kw::soak {

// First files `pool` charges (ticket numbers 900001 on) spread over the
// account customers `codes`, logging "+ NUMBER RECORD CODE DATE PIECES
// AMOUNT" for each (DATE as MMDDYY, AMOUNT with two decimals) and "ready"
// after the last. Then, N times (0: until killed), one step at random:
// mostly a change, which renews a charge: its key is deleted with its record
// put on the free-record stack, the new charge (the next number, the same
// customer) is written into that record and synced, and its key is inserted,
// which hands that record out again ("r NUMBER RECORD CODE DATE PIECES AMOUNT
// OLDNUMBER"); otherwise an add: a new charge written and synced into the
// record after the highest, then its key inserted ("a" and the fields of
// "+"). Every step runs under the item file's write lock (file-table entry 8),
// as writers do.
int WorkOnItems(const std::string& dir, const std::string& log, long pool, long commands,
                const std::vector<std::string>& codes);

}  // namespace kw::soak
