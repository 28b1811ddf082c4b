#pragma once
// kwsoak's workstation that files pick-up tickets for customers of an
// installation while reports read them, each record on the file server before
// the index entry that leads to it.
#include <string>
#include <vector>

namespace kw::soak {

// First files `pool` pick-up tickets (numbers 100001 on) spread over the
// customers `codes`, logging "+ NUMBER RECORD CODE" for each and "ready" after
// the last. Then, N times (0: until killed), renews one ticket at random: its
// keys are deleted with its record put on the free-record stack, the new
// ticket (the next number, the same customer) is written into that record and
// synced, and the new keys are inserted, which hands that record out again;
// each renewal logs "r NUMBER RECORD CODE OLDNUMBER". Every command runs under
// the ticket file's write lock (file-table entry 2), as writers do.
int WorkOnTickets(const std::string& dir, const std::string& log, long pool, long commands,
                  const std::vector<std::string>& codes);

}  // namespace kw::soak
