#pragma once
// The ticket tests through the ticket index (key 2: kind digit + customer code
// + ticket number): whether a customer has tickets of a kind, the walk over
// them, and whether one of the drop-ins is listable open work.
#include <functional>
#include <string>

#include "data/IndexAccess.h"
#include "data/IndexWalk.h"
#include "data/TicketFile.h"
#include "data/TicketSelects.h"
#include "platform/FileSet.h"
#include "screen/Screen.h"

namespace kw::data {

// True when the ticket index holds a key beginning with the kind digit and the
// code as key 2 stores it: upper case, left-justified in 10 characters. A code
// that is the beginning of another customer's code finds only its own tickets.
bool HasTickets(IndexAccess& index, int kind, const std::string& code, int fileNo = kTicketFileNo);

// Visits, in key order, every ticket record reached from the keys beginning
// with kind digit + code (in its key form, as HasTickets); handle returns false
// to stop. A record that cannot be read is reported on the message line (the
// user presses Esc) and handed on as an empty ticket. The walk ends at the
// first key of another prefix; an index error or a step that does not move
// forward cuts it short.
WalkEnd WalkCustomerTickets(IndexAccess& index, platform::FileSet& files, screen::Screen& screen,
                            int kind, const std::string& code,
                            const std::function<bool(TicketFile& ticket)>& handle,
                            int fileNo = kTicketFileNo);

// True when HasTickets(1, code) and at least one drop-in reached from that key
// passes the drop-in selects. It relies on the key alone: the kind and code
// stored in the record are not looked at. `end` tells whether the walk was cut
// short by the index.
bool HasListableDropIn(IndexAccess& index, platform::FileSet& files, screen::Screen& screen,
                       const std::string& code, const DropInSelects& selects, WalkEnd& end,
                       int fileNo = kTicketFileNo);

}  // namespace kw::data
