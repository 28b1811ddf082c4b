/*
 * Builds index keys by putting the kind first and padding the texts behind it to fixed widths, so
 * that keys compared as text group tickets by kind, then by code or number.
 */
#include "data/TicketKeys.h"

#include <algorithm>
#include <cctype>

namespace kw::data {
namespace {

// Gives a single character only for kinds 0 to 9; a longer kind would shift the parts behind it.
std::string KindDigit(const TicketRecord& ticket) { return std::to_string(ticket.Kind); }

std::string UpperCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// The ticket number right-aligned in 6, as the record stores it.
std::string TicketNumberPart(const TicketRecord& ticket) {
    return JustifiedText(ticket.TicketNumber, 6, true);
}

}  // namespace

std::string TicketKey1(const TicketRecord& ticket, long furtherNumber) {
    return KindDigit(ticket) + TicketNumberPart(ticket) + std::to_string(furtherNumber);
}

std::string TicketKey2(const TicketRecord& ticket) {
    // Kind 1, code "ab12" and number "345" give 1AB12, nine blanks and 345.
    return KindDigit(ticket) + JustifiedText(UpperCase(ticket.Code), 10, false) +
           TicketNumberPart(ticket);
}

std::string TicketKey3(const TicketRecord& ticket, std::string_view text) {
    return KindDigit(ticket) + JustifiedText(UpperCase(text), 10, false);
}

}  // namespace kw::data
