#include "ItemSoak.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "Station.h"
#include "data/ArItem.h"

namespace kw::soak {
namespace {

constexpr long kFirstNumber = 900001;

void Log(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(5);
}

struct Charge {
    long number = 0;
    std::string code;
    std::string date;  // MMDDYY
    int pieces = 0;
    long cents = 0;
};

// A charge whose fields all follow from its number: a record read in place
// of another shows as fields that are not its number's.
Charge ChargeOf(long number, const std::string& code) {
    char date[24];
    std::snprintf(date, sizeof date, "12%02ld26", 1 + number % 21);
    return Charge{number, code, date, static_cast<int>(1 + number % 8),
                  100 + (number * 37) % 90000};
}

std::string AmountText(long cents) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld.%02ld", cents / 100, cents % 100);
    return text;
}

std::string Fields(const Charge& c, int record) {
    return std::to_string(c.number) + " " + std::to_string(record) + " " + c.code + " " + c.date +
           " " + std::to_string(c.pieces) + " " + AmountText(c.cents);
}

std::string ItemBytes(const Charge& c) {
    data::ItemRecord item;
    item.ItemType = "4";
    item.ItemDate = c.date;
    item.ItemDepartment = static_cast<std::int16_t>(c.number % 10);
    item.ItemTicket = std::to_string(c.number);
    item.ItemPieces = static_cast<std::int16_t>(c.pieces);
    item.ItemAmount = base::DecimalReal::FromText(AmountText(c.cents));
    auto bytes = data::EncodeItemRecord(item);
    return bytes ? *bytes : std::string();
}

// Key 1 of the item index: the customer's code, the kind, the number.
std::string Key(const Charge& c) {
    std::string code = c.code, kind = "4", number = std::to_string(c.number), key;
    data::MakeItemKey(code, kind, number, key);
    return key;
}

}  // namespace

int WorkOnItems(const std::string& dir, const std::string& logPath, long pool, long commands,
                const std::vector<std::string>& codes) {
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0 || codes.empty() || pool < 1) return 5;
    auto station = Station::Open(dir, data::kItemFileEntry);
    if (!station) return 4;
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    struct Filed {
        int record;
        Charge charge;
    };
    std::vector<Filed> mine;
    long next = kFirstNumber;
    int highest = 0;  // the highest record handed out to this workstation
    // The pool, before any reader starts: entry first, then its record.
    for (long i = 0; i < pool; ++i) {
        const Charge c = ChargeOf(next++, codes[random() % codes.size()]);
        const Station::Outcome out = station->InsertThenWrite(Key(c), ItemBytes(c));
        if (!out.done) {
            Log(log, "e " + std::to_string(out.result) + " I " + std::to_string(c.number));
            return 4;
        }
        Log(log, "+ " + Fields(c, out.record));
        mine.push_back({out.record, c});
        highest = std::max(highest, out.record);
    }
    Log(log, "ready");
    for (long i = 0; commands == 0 || i < commands; ++i) {
        if (random() % 5 == 0) {
            // An add: the free-record stack is empty (every change's record
            // is handed out again at once), so the insert hands out the
            // record after the highest, written beforehand.
            const Charge c = ChargeOf(next++, codes[random() % codes.size()]);
            const Station::Outcome out =
                station->WriteThenInsert(highest + 1, Key(c), ItemBytes(c));
            if (!out.done) {
                Log(log, "e " + std::to_string(out.result) + " A " + std::to_string(c.number) +
                             " record " + std::to_string(out.record) + " not " +
                             std::to_string(highest + 1));
                return 4;
            }
            Log(log, "a " + Fields(c, out.record));
            mine.push_back({out.record, c});
            highest = out.record;
        } else {
            // A change: the same customer, so a record read before the
            // renewal was written shows the old number among its entries.
            Filed& old = mine[random() % mine.size()];
            const Charge c = ChargeOf(next++, old.charge.code);
            const Station::Outcome out =
                station->Renew(old.record, Key(old.charge), Key(c), ItemBytes(c));
            if (!out.done) {
                Log(log, "e " + std::to_string(out.result) + " R " + std::to_string(c.number) +
                             " record " + std::to_string(out.record) + " not " +
                             std::to_string(old.record));
                return 4;
            }
            Log(log, "r " + Fields(c, out.record) + " " + std::to_string(old.charge.number));
            old.charge = c;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

}  // namespace kw::soak
