#include "data/TicketIndex.h"

#include <algorithm>
#include <cctype>

#include "data/TicketKeys.h"
#include "screen/Messages.h"

namespace kw::data {
namespace {

constexpr const char* kCustomerKeyNo = "2";
constexpr int kKeyCodeWidth = 10;

// The start of a customer's key-2 entries: the kind digit and the code as key 2
// stores it (upper case, left-justified in 10), so that a code which is the
// beginning of another customer's code finds only its own tickets.
std::string Prefix(int kind, const std::string& code) {
    std::string upper = code;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::to_string(kind) + JustifiedText(upper, kKeyCodeWidth, false);
}

}  // namespace

bool HasTickets(IndexAccess& index, int kind, const std::string& code, int fileNo) {
    index.Vars().IdxKeyNo = kCustomerKeyNo;
    return FindKeyPrefix(index, fileNo, Prefix(kind, code));
}

WalkEnd WalkCustomerTickets(IndexAccess& index, platform::FileSet& files, screen::Screen& screen,
                            int kind, const std::string& code,
                            const std::function<bool(TicketFile& ticket)>& handle, int fileNo) {
    return WalkPrefix(index, fileNo, kCustomerKeyNo, Prefix(kind, code),
                      [&](const IndexPosition& at) {
                          TicketFile ticket;
                          const platform::Status read = ReadTicket(files, fileNo, at.record, ticket);
                          if (!read.ok()) screen::WaitEscWithMessage(screen, read.message());
                          return handle(ticket);
                      });
}

bool HasListableDropIn(IndexAccess& index, platform::FileSet& files, screen::Screen& screen,
                       const std::string& code, const DropInSelects& selects, WalkEnd& end,
                       int fileNo) {
    bool listable = false;
    end = WalkCustomerTickets(
        index, files, screen, kTicketDropIn, code,
        [&](TicketFile& ticket) {
            listable = PassesDropInSelects(ticket.Ticket, selects);
            return !listable;
        },
        fileNo);
    return listable;
}

}  // namespace kw::data
