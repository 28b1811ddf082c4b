// kwsoak: the workstations and the judge of bench/index_soak.sh.
//
//   kwsoak create DIR               a new index F:SOAK.IDX (drive F = DIR), keys of 22
//   kwsoak work DIR STATION LOG [N] a workstation in mode 2: N commands (0: until killed),
//                                   inserts of keys of its own and deletes of them
//   kwsoak inspect DIR              holding the index lock: "unfinished=1" when a command
//                                   was cut short and is not put back yet, else "unfinished=0"
//   kwsoak customers DIR STATION LOG [N]  a workstation on the customers of the
//                                   installation in DIR (see CustomerSoak.h)
//   kwsoak moment DIR (STATION BEFORE AFTER)...  the judge of a copy of that
//                                   installation taken while they worked
//   kwsoak tickets DIR LOG POOL N CODE...  files POOL pick-up tickets for the
//                                   customers CODE..., then renews N of them (0: until
//                                   killed), each record synced before its entry
//   kwsoak items DIR LOG POOL N CODE...  files POOL A/R charges for the account
//                                   customers CODE..., then N adds and changes of
//                                   them (0: until killed), as tickets (see ItemSoak.h)
//   kwsoak verify DIR LOG...        the next command's view: opens the index in mode 2
//                                   (which puts back a command cut short), checks it and
//                                   compares it with what the workstations were told
//
// A workstation's log has one line per step, each written whole with one
// write: "? I key" or "? D rec key" before a command, then "+ rec key" (the
// insert was acknowledged with record rec), "- rec key" (the delete was), or
// "x I key" / "x D rec key" (the command failed with 25: it must have changed
// nothing). A command whose outcome is missing (the process was killed) may
// or may not have taken effect. verify prints one line:
//   unfinished=U damaged=D lost=L keys=K errors=E
// U 1 when a command was cut short and put back, D 1 when the index is not
// sound afterwards, L the keys that are not as the workstations were told, E
// the commands that gave a result other than 0 and 25.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CustomerSoak.h"
#include "ItemSoak.h"
#include "TicketSoak.h"
#include "indexkit/IndexKit.h"
#include "indexkit/IndexKitCheck.h"
#include "indexkit/IndexKitRecovery.h"
#include "platform/DosFileSystem.h"
#include "platform/RecordLocks.h"
#include "platform/Settings.h"

namespace {
using kw::indexkit::IndexKit;

constexpr const char* kIndex = "F:SOAK.IDX";

struct Kit {
    explicit Kit(const std::string& dir)
        : fs({{'F', dir}}, dir),
          kit(fs, locks,
              kw::indexkit::IndexKitOptions{
                  kw::platform::Settings::FromEnvironment().syncIndexes}) {}
    int Call(const std::string& command, int* record = nullptr) {
        std::string text = command;
        int result = 0, rec = 0, offset = 0;
        kit.Command(text, result, rec, offset);
        if (record) *record = rec;
        return result;
    }
    kw::platform::DosFileSystem fs;
    kw::platform::RecordLocks locks;
    IndexKit kit;
};

// One line of the log, written whole.
void Log(int fd, const std::string& line) {
    std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(5);
}

int Create(const std::string& dir) {
    Kit kit(dir);
    int r = kit.Call(std::string("C\\") + kIndex + "\\22\\1\\A\\1");
    if (r != 0) std::cerr << "kwsoak: create gave " << r << "\n";
    return r == 0 ? 0 : 1;
}

int Work(const std::string& dir, const std::string& station, const std::string& logPath,
         long commands) {
    int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) return 5;
    Kit kit(dir);
    if (kit.Call("Y\\2") != 0) return 4;
    if (int r = kit.Call(std::string("O\\") + kIndex + "\\1"); r != 0) {
        Log(log, "e " + std::to_string(r) + " open");
        return 4;
    }
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    std::vector<std::pair<int, std::string>> mine;  // (record, key) acknowledged
    long made = 0;
    for (long i = 0; commands == 0 || i < commands; ++i) {
        bool insert = mine.empty() || random() % 10 < 6;
        if (insert) {
            std::string key = station + "N" + std::to_string(made++);
            Log(log, "? I " + key);
            int rec = 0;
            int r = kit.Call("I\\1\\" + key, &rec);
            if (r == 0) {
                Log(log, "+ " + std::to_string(rec) + " " + key);
                mine.emplace_back(rec, key);
            } else if (r == 25) {
                Log(log, "x I " + key);
            } else {
                Log(log, "e " + std::to_string(r) + " I " + key);
                return 4;
            }
        } else {
            std::size_t at = random() % mine.size();
            auto [rec, key] = mine[at];
            std::string what = std::to_string(rec) + " " + key;
            Log(log, "? D " + what);
            int r = kit.Call("D\\" + std::to_string(rec) + "\\Y\\1\\" + key);
            if (r == 0) {
                Log(log, "- " + what);
                mine[at] = mine.back();
                mine.pop_back();
            } else if (r == 25) {
                Log(log, "x D " + what);
            } else {
                Log(log, "e " + std::to_string(r) + " D " + what);
                return 4;
            }
        }
    }
    return 0;
}

// What the workstations were told, from their logs.
struct Told {
    std::map<std::string, int> keys;  // acknowledged and not deleted: key -> record
    std::set<std::string> uncertain;  // a command without outcome: either way
    std::vector<std::string> errors;  // results other than 0 and 25
};

void ReadLog(const std::string& path, Told& told) {
    std::ifstream in(path);
    std::string line, pending;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // a line cut short by the kill: never sent
        std::istringstream words(line);
        std::string mark, a, b;
        words >> mark >> a >> b;
        if (mark == "?") {
            pending = a == "I" ? b : line.substr(line.rfind(' ') + 1);
        } else if (mark == "+") {
            told.keys[b] = std::atoi(a.c_str());
            pending.clear();
        } else if (mark == "-") {
            told.keys.erase(b);
            pending.clear();
        } else if (mark == "x") {
            pending.clear();
        } else if (mark == "e") {
            told.errors.push_back(path + ": " + line);
            pending.clear();
        }
    }
    if (!pending.empty()) told.uncertain.insert(pending);
}

int Inspect(const std::string& dir) {
    Kit probe(dir);
    std::string nodePath = probe.fs.Resolve(kIndex);
    using Outcome = kw::platform::RecordLocks::LockOutcome;
    Outcome got = Outcome::Refused;
    while (got == Outcome::Refused) got = probe.locks.TryLockIndex(nodePath);
    if (got != Outcome::Granted) return 2;
    bool unfinished =
        kw::indexkit::InspectJournal(nodePath, probe.fs.Resolve(kw::indexkit::MapNameFor(kIndex)))
            .unfinished;
    probe.locks.UnlockIndex(nodePath);
    std::cout << "unfinished=" << (unfinished ? 1 : 0) << "\n";
    return 0;
}

int Verify(const std::string& dir, const std::vector<std::string>& logs) {
    Kit probe(dir);
    std::string nodePath = probe.fs.Resolve(kIndex);
    std::string mapPath = probe.fs.Resolve(kw::indexkit::MapNameFor(kIndex));
    bool unfinished = kw::indexkit::InspectJournal(nodePath, mapPath).unfinished;
    int opened = probe.Call("Y\\2") == 0 ? probe.Call(std::string("O\\") + kIndex + "\\1") : -1;
    probe.Call("K\\1");
    kw::indexkit::IndexCheckReport report = kw::indexkit::CheckIndex(nodePath, mapPath);
    bool damaged = opened != 0 || !report.Sound();
    for (const std::string& p : report.problems) std::cerr << "kwsoak: " << p << "\n";
    Told told;
    for (const std::string& log : logs) ReadLog(log, told);
    for (const std::string& e : told.errors) std::cerr << "kwsoak: " << e << "\n";
    std::map<std::string, int> found;
    for (const auto& e : report.entries) found[e.key] = static_cast<int>(e.record);
    long lost = 0;
    for (const auto& [key, rec] : told.keys) {
        auto it = found.find(key);
        if (it == found.end() && told.uncertain.count(key)) continue;  // its delete was cut short
        if (it == found.end() || it->second != rec) {
            std::cerr << "kwsoak: " << key << " (record " << rec << ") "
                      << (it == found.end() ? "is missing"
                                            : "has record " + std::to_string(it->second))
                      << "\n";
            ++lost;
        }
    }
    for (const auto& [key, rec] : found) {
        if (told.keys.count(key) || told.uncertain.count(key)) continue;
        std::cerr << "kwsoak: " << key << " (record " << rec << ") is there but was not kept\n";
        ++lost;
    }
    std::cout << "unfinished=" << (unfinished ? 1 : 0) << " damaged=" << (damaged ? 1 : 0)
              << " lost=" << lost << " keys=" << found.size() << " errors=" << told.errors.size()
              << "\n";
    return 0;
}

int Usage() {
    std::cerr << "usage: kwsoak create DIR\n"
                 "       kwsoak work DIR STATION LOG [COMMANDS]\n"
                 "       kwsoak inspect DIR\n"
                 "       kwsoak verify DIR LOG...\n"
                 "       kwsoak customers DIR STATION LOG [COMMANDS]\n"
                 "       kwsoak moment DIR STATION BEFORE AFTER...\n"
                 "       kwsoak tickets DIR LOG POOL COMMANDS CODE...\n"
                 "       kwsoak items DIR LOG POOL COMMANDS CODE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string what = argv[1], dir = argv[2];
    if (what == "create" && argc == 3) return Create(dir);
    if (what == "work" && (argc == 5 || argc == 6))
        return Work(dir, argv[3], argv[4], argc == 6 ? std::atol(argv[5]) : 0);
    if (what == "inspect" && argc == 3) return Inspect(dir);
    if (what == "customers" && (argc == 5 || argc == 6))
        return kw::soak::WorkOnCustomers(dir, argv[3], argv[4], argc == 6 ? std::atol(argv[5]) : 0);
    if (what == "moment")
        return kw::soak::JudgeCustomerMoment(dir, std::vector<std::string>(argv + 3, argv + argc));
    if (what == "tickets" && argc >= 7)
        return kw::soak::WorkOnTickets(dir, argv[3], std::atol(argv[4]), std::atol(argv[5]),
                                       std::vector<std::string>(argv + 6, argv + argc));
    if (what == "items" && argc >= 7)
        return kw::soak::WorkOnItems(dir, argv[3], std::atol(argv[4]), std::atol(argv[5]),
                                     std::vector<std::string>(argv + 6, argv + argc));
    if (what == "verify") return Verify(dir, std::vector<std::string>(argv + 3, argv + argc));
    return Usage();
}
