#include "TicketSoak.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "Station.h"
#include "data/TicketKeys.h"
#include "data/TicketRecord.h"

namespace kw::soak {
namespace {

constexpr int kTicketEntry = 2;
constexpr long kFirstNumber = 100001;

void Log(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(5);
}

data::TicketRecord PickUp(long number, const std::string& code) {
    data::TicketRecord t;
    t.Kind = data::kTicketPickUp;
    t.Code = code;
    t.TicketNumber = std::to_string(number);
    t.Department = static_cast<int16_t>(number % 10);
    t.DropInDate = "121526 1000";
    t.PickUpDate = "121726 1600";
    t.CompletionDate = "121626";
    t.DueDate = "121726  ";
    return t;
}

// The three keys, as the demo installation files them (key 1's further
// number the drop-in date as YYMMDD).
std::string Keys(const data::TicketRecord& t) {
    return data::TicketKey1(t, 261215) + "\\" + data::TicketKey2(t) + "\\" +
           data::TicketKey3(t, "");
}

}  // namespace

int WorkOnTickets(const std::string& dir, const std::string& logPath, long pool, long commands,
                  const std::vector<std::string>& codes) {
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0 || codes.empty() || pool < 1) return 5;
    auto station = Station::Open(dir, kTicketEntry);
    if (!station) return 4;
    // The record's bytes.
    auto bytesOf = [&](const data::TicketRecord& t) {
        std::string bytes(static_cast<std::size_t>(station->Paths().RecordLength), ' ');
        data::PackTicketFields(t, bytes);
        return bytes;
    };
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    struct Filed {
        int record;
        data::TicketRecord ticket;
    };
    std::vector<Filed> mine;
    long next = kFirstNumber;
    // The pool, before any reader starts: entry first, then its record.
    for (long i = 0; i < pool; ++i) {
        const data::TicketRecord t = PickUp(next, codes[random() % codes.size()]);
        const Station::Outcome out = station->InsertThenWrite(Keys(t), bytesOf(t));
        if (!out.done) {
            Log(log, "e " + std::to_string(out.result) + " I " + t.TicketNumber);
            return 4;
        }
        Log(log, "+ " + t.TicketNumber + " " + std::to_string(out.record) + " " + t.Code);
        mine.push_back({out.record, t});
        ++next;
    }
    Log(log, "ready");
    for (long i = 0; commands == 0 || i < commands; ++i) {
        Filed& old = mine[random() % mine.size()];
        // The same customer: a record read before the renewal was written
        // passes the report's check of the code and shows as the old number.
        const data::TicketRecord t = PickUp(next, old.ticket.Code);
        // The record freed is the top of the free-record stack: the insert
        // hands it out again, and finds the new ticket there already.
        const Station::Outcome out =
            station->Renew(old.record, Keys(old.ticket), Keys(t), bytesOf(t));
        if (!out.done) {
            Log(log, "e " + std::to_string(out.result) + " R " + t.TicketNumber + " record " +
                         std::to_string(out.record) + " not " + std::to_string(old.record));
            return 4;
        }
        Log(log, "r " + t.TicketNumber + " " + std::to_string(out.record) + " " + t.Code + " " +
                     old.ticket.TicketNumber);
        old.ticket = t;
        ++next;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

}  // namespace kw::soak
