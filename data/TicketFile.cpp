/*
 * Moves a ticket between its record in the file and its unpacked fields, keeping the raw bytes
 * beside them.
 */
#include "data/TicketFile.h"

namespace kw::data {

platform::Status ReadTicket(platform::FileSet& files, int fileNo, long recordNo,
                            TicketFile& ticket) {
    platform::Result<std::string> bytes = files.ReadRecord(fileNo, recordNo);
    if (!bytes.ok()) {
        // Bytes and fields are both emptied, so a failed read cannot leave the previous ticket in
        // place.
        ticket.Buffer.clear();
        ClearTicket(ticket.Ticket);
        return bytes.status();
    }
    ticket.Buffer = std::move(*bytes);
    ticket.Ticket = ReadTicketFields(ticket.Buffer);
    return platform::Status::Ok();
}

platform::Status WriteTicket(Network& net, platform::FileSet& files, int fileNo, long recordNo,
                             TicketFile& ticket) {
    // Packing comes first because the buffer is what gets written.
    PackTicketFields(ticket.Ticket, ticket.Buffer);
    return WriteLockedRecord(net, files, fileNo, recordNo, recordNo, ticket.Buffer);
}

}  // namespace kw::data
