#pragma once
// The open A/R entries of a statement, two to a line: an entry prints at
// column 1 and leaves its line open at column 40 for the next one; payments
// (and type "5" entries) take a line of their own from where the print
// position stands, followed by a blank line. A full item area (25 lines)
// ends the page before the next entry.
#include "stmprt/StatementSession.h"

namespace kw::stmprt {

constexpr int kItemAreaEnd = 25;  // BodyLines at which the next entry starts a new page
constexpr int kRightColumn = 40;

// Prints the entry in the item working copy (session.ar.Item).
void PrintEntry(StatementSession& session);

}  // namespace kw::stmprt
