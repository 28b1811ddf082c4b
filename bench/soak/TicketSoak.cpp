#include "TicketSoak.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "data/TicketKeys.h"
#include "data/TicketRecord.h"
#include "indexkit/IndexKit.h"
#include "platform/FileSet.h"
#include "platform/RecordLocks.h"
#include "platform/Settings.h"
#include "tools/installation/Installation.h"

namespace kw::soak {
namespace {

constexpr int kIndexFileNo = 1;
constexpr int kDataFileNo = 2;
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
    const platform::Settings settings = platform::Settings::FromEnvironment();
    auto inst = installation::Installation::Open(settings, dir);
    if (!inst) {
        std::cerr << "kwsoak: " << inst.message() << "\n";
        return 4;
    }
    const data::FilePaths paths = inst->Paths(kTicketEntry);
    const std::string dataPath = inst->Resolve(paths.DataPath);
    platform::RecordLocks locks;
    indexkit::IndexKit kit(inst->Fs(), locks, indexkit::IndexKitOptions{settings.syncIndexes});
    platform::FileSet files(inst->Fs());
    if (!files.Open(kDataFileNo, paths.DataPath, platform::FileMode::Update, paths.RecordLength))
        return 4;
    auto call = [&](const std::string& command, int* record = nullptr) {
        std::string text = command;
        int result = 0, rec = 0, offset = 0;
        kit.Command(text, result, rec, offset);
        if (record) *record = rec;
        return result;
    };
    if (call("Y\\2") != 0 ||
        call("O\\" + paths.IndexPath + "\\" + std::to_string(kIndexFileNo)) != 0)
        return 4;
    auto lockFile = [&] {
        locks.LogRecord(dataPath, 0);
        while (!locks.LockRecordSet()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    auto unlockFile = [&] { locks.ClearRecord(dataPath, 0); };
    // The record's bytes on the server: written and synced.
    auto put = [&](int rec, const data::TicketRecord& t) {
        std::string bytes(static_cast<std::size_t>(paths.RecordLength), ' ');
        data::PackTicketFields(t, bytes);
        return files.WriteRecord(kDataFileNo, rec, bytes).ok() && files.Sync(kDataFileNo).ok();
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
        lockFile();
        int rec = 0;
        const int r = call("I\\1\\" + Keys(t), &rec);
        const bool written = r == 0 && put(rec, t);
        unlockFile();
        if (!written) {
            Log(log, "e " + std::to_string(r) + " I " + t.TicketNumber);
            return 4;
        }
        Log(log, "+ " + t.TicketNumber + " " + std::to_string(rec) + " " + t.Code);
        mine.push_back({rec, t});
        ++next;
    }
    Log(log, "ready");
    for (long i = 0; commands == 0 || i < commands; ++i) {
        Filed& old = mine[random() % mine.size()];
        // The same customer: a record read before the renewal was written
        // passes the report's check of the code and shows as the old number.
        const data::TicketRecord t = PickUp(next, old.ticket.Code);
        lockFile();
        int r = call("D\\" + std::to_string(old.record) + "\\Y\\1\\" + Keys(old.ticket));
        // The record freed is the top of the free-record stack: the insert
        // hands it out again, and finds the new ticket there already.
        bool done = r == 0 && put(old.record, t);
        int rec = 0;
        if (done) {
            r = call("I\\1\\" + Keys(t), &rec);
            done = r == 0 && rec == old.record;
        }
        unlockFile();
        if (!done) {
            Log(log, "e " + std::to_string(r) + " R " + t.TicketNumber + " record " +
                         std::to_string(rec) + " not " + std::to_string(old.record));
            return 4;
        }
        Log(log, "r " + t.TicketNumber + " " + std::to_string(rec) + " " + t.Code + " " +
                     old.ticket.TicketNumber);
        old.ticket = t;
        ++next;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

}  // namespace kw::soak
