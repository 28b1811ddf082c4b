#pragma once
// kwsoak's workstations on an installation's customer file and its index,
// and the judge of a copy of that installation taken while they worked.
#include <string>
#include <vector>

namespace kw::soak {

// A workstation in mode 2 adding and removing customers of its own (codes
// beginning with the station tag, two letters or digits, the first a letter):
// each add or removal is one command under the customer file's write lock
// (its index entries and its record together). Its log is that of the index
// soak, keyed by the customer code, and "w MICROSECONDS" at each new longest
// wait for the write lock. N commands, 0: until killed.
int WorkOnCustomers(const std::string& dir, const std::string& station, const std::string& log,
                    long commands);

// Whether the customers of each station in the installation in dir are
// those of one moment of the station's log: after at least the commands
// acknowledged in its log copied before the copy began (before) and at most
// those begun in its log copied after it ended (after), each key with the
// record it was acknowledged with. Prints "moment=ok" or "moment=bad" and the
// faults on the standard error; pairs are STATION BEFORE AFTER.
int JudgeCustomerMoment(const std::string& dir, const std::vector<std::string>& triples);

}  // namespace kw::soak
