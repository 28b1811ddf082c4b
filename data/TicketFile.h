#pragma once
// Reading and writing tickets of the open ticket file: the record buffer keeps
// the bytes of the last record read, so a ticket written back carries the
// bytes its fields do not name.
#include <string>

#include "data/Network.h"
#include "data/TicketRecord.h"
#include "platform/FileSet.h"
#include "platform/Result.h"

namespace kw::data {

constexpr int kTicketFileNo = 2;  // the ticket file is opened with its index as file 2

// The working ticket and the record buffer of the ticket file.
struct TicketFile {
    TicketRecord Ticket;
    std::string Buffer;
};

// Reads record n of file f into the buffer and the working ticket. A failed
// read leaves an empty buffer and an empty working ticket and gives the error.
platform::Status ReadTicket(platform::FileSet& files, int fileNo, long recordNo,
                            TicketFile& ticket);

// Packs the working ticket into the buffer and writes it as record n of file f
// under the record-lock protocol, locking the ticket's own record number n.
// The lock is advisory: the write goes ahead without it. A failed write (for
// example a record length below the 256 bytes of the fields) is the error.
platform::Status WriteTicket(Network& net, platform::FileSet& files, int fileNo, long recordNo,
                             TicketFile& ticket);

}  // namespace kw::data
