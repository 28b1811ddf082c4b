#pragma once
// The order of a statement run for everyone or for one billing cycle: the
// sort selection menu (telephone, name or zip), the printer-ready prompt, the
// sort of the active account customers by the sort kit into the run's sorted
// list, and the list opened for the walk.
#include <string>

#include "stmprt/StatementSession.h"

namespace kw::stmprt {

// The sort orders of the selection menu.
enum class StatementOrder { Phone = 1, Name = 2, Zip = 3 };

// The run's sorted list: the drive of the customer file (the first two
// characters of its data path) + "TSAC1." + the workstation tag.
std::string StatementListName(const std::string& dataPath, const std::string& workstationTag);

// The sort kit's command: the status "O" and the customer type "A " always,
// for mode 1 also the billing cycle (as entered, right-justified in 2), on the
// key of the order.
std::string BuildStatementSortCommand(int mode, StatementOrder order, const std::string& cycleCode,
                                      const std::string& dataPath, int recordLength,
                                      const std::string& listName,
                                      const std::string& workstationTag);

// The sort selection dialog and the sort. Sets listName and count; cancel is
// true when the operator left the sort menu with Esc. A sort error or an empty
// selection is shown (bell, message, Esc) and the menu comes back.
void SortAccountCustomers(StatementSession& session, int mode, const std::string& cycleCode,
                          std::string& listName, unsigned& count, bool& cancel);

// Opens listName as file kListFileNo, a record file of 2-byte records; false
// (after the file error is shown) when it cannot be opened.
bool OpenSortedList(StatementSession& session, const std::string& listName);

// The customer record number of entry i of the open sorted list (2 bytes,
// little-endian); 0 after a shown file error.
int SortedListEntry(StatementSession& session, unsigned i);

}  // namespace kw::stmprt
