#pragma once
// The three index key texts of a ticket, each beginning with the kind digit.
#include <string>
#include <string_view>

#include "data/TicketRecord.h"

namespace kw::data {

constexpr int kTicketKey2Length = 17;

// Key 1: kind digit + ticket number right-aligned in 6 + a further number as
// digits without blanks.
std::string TicketKey1(const TicketRecord& ticket, long furtherNumber);
// Key 2: kind digit + customer code, upper case, left-aligned in 10 + ticket
// number right-aligned in 6 (17 characters).
std::string TicketKey2(const TicketRecord& ticket);
// Key 3: kind digit + a 10-character text, upper case, left-aligned.
std::string TicketKey3(const TicketRecord& ticket, std::string_view text);

}  // namespace kw::data
