#include "CustomerSoak.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "Station.h"
#include "data/CustomerRecord.h"
#include "indexkit/IndexKit.h"
#include "indexkit/IndexKitCheck.h"
#include "indexkit/IndexKitFormat.h"
#include "platform/Settings.h"
#include "tools/installation/Installation.h"
#include "tools/installation/RecordKeys.h"

namespace kw::soak {
namespace {

void Log(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(5);
}

std::string CodeOf(const std::string& station, long n) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%08ld", n % 100000000);
    return station.substr(0, 2) + digits;
}

std::string RecordOf(const std::string& code, const std::string& station) {
    data::CustomerRecord c;
    c.Status = "O";
    c.Code = code;
    c.LastName = "SOAK";
    c.FirstName = station;
    c.CustomerType = "C";
    std::string bytes;
    PackCustomer(c, bytes);
    return bytes;
}

}  // namespace

int WorkOnCustomers(const std::string& dir, const std::string& station, const std::string& logPath,
                    long commands) {
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) return 5;
    auto ws = Station::Open(dir, 1);
    if (!ws) return 4;
    const data::FilePaths& paths = ws->Paths();
    // The customer file's write lock, which every writer takes (waited for
    // as long as it takes: a backup holds it for its copy only).
    // Each new longest wait for it goes into the log as "w MICROSECONDS".
    long long longest = 0;
    auto lockFile = [&] {
        const auto asked = std::chrono::steady_clock::now();
        ws->LockFile();
        const long long waited = std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - asked)
                                     .count();
        if (waited > longest) {
            longest = waited;
            Log(log, "w " + std::to_string(waited));
        }
    };
    // A workstation's next command comes a moment later, so that the others
    // (a zeroing polling for the lock) get their turn.
    auto unlockFile = [&] {
        ws->UnlockFile();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const std::string blank(static_cast<std::size_t>(paths.RecordLength), ' ');
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    std::vector<std::pair<int, std::string>> mine;  // (record, code) acknowledged
    long made = 0;
    for (long i = 0; commands == 0 || i < commands; ++i) {
        // More adds than removals up to a few hundred customers, then fewer.
        const bool insert = mine.empty() || random() % 10 < (mine.size() < 500 ? 6 : 4);
        if (insert) {
            const std::string code = CodeOf(station, made++);
            const std::string bytes = RecordOf(code, station);
            const installation::FormedKeys keys = installation::CustomerKeysOf(bytes);
            Log(log, "? I " + code);
            lockFile();
            int rec = 0;
            const int r = ws->Call("I\\1\\" + keys.keys[0] + "\\" + keys.keys[1], &rec);
            const bool written =
                r != 0 || ws->Files().WriteRecord(Station::kDataFileNo, rec, bytes).ok();
            unlockFile();
            if (r == 0 && written) {
                Log(log, "+ " + std::to_string(rec) + " " + code);
                mine.emplace_back(rec, code);
            } else {
                Log(log, "e " + std::to_string(r) + " I " + code);
                return 4;
            }
        } else {
            const std::size_t at = random() % mine.size();
            const auto [rec, code] = mine[at];
            const installation::FormedKeys keys =
                installation::CustomerKeysOf(RecordOf(code, station));
            const std::string what = std::to_string(rec) + " " + code;
            Log(log, "? D " + what);
            lockFile();
            const int r = ws->Call("D\\" + std::to_string(rec) + "\\Y\\1\\" + keys.keys[0] + "\\" +
                                   keys.keys[1]);
            const bool written =
                r != 0 || ws->Files().WriteRecord(Station::kDataFileNo, rec, blank).ok();
            unlockFile();
            if (r == 0 && written) {
                Log(log, "- " + what);
                mine[at] = mine.back();
                mine.pop_back();
            } else {
                Log(log, "e " + std::to_string(r) + " D " + what);
                return 4;
            }
        }
    }
    return 0;
}

namespace {

// One command of a log: its kind, code, and the record it was acknowledged
// with (0 when its outcome is not in the log).
struct Step {
    char kind = 'I';
    std::string code;
    int record = 0;
    bool acknowledged = false;
};

std::vector<Step> ReadSteps(const std::string& path, std::size_t& acknowledged) {
    std::ifstream in(path);
    std::vector<Step> steps;
    std::string line;
    acknowledged = 0;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // a line cut short by the copy
        std::istringstream words(line);
        std::string mark, a, b, c;
        words >> mark >> a >> b >> c;
        if (mark == "?") {
            Step s;
            s.kind = a[0];
            s.code = a == "I" ? b : c;
            if (a == "D") s.record = std::atoi(b.c_str());
            steps.push_back(s);
        } else if ((mark == "+" || mark == "-") && !steps.empty()) {
            steps.back().record = std::atoi(a.c_str());
            steps.back().acknowledged = true;
            ++acknowledged;
        }
    }
    return steps;
}

// Whether one code stands in the state as in the copy: in both or in
// neither, with the record it was acknowledged with (0: an outcome not in the
// log, any record).
bool Agrees(const std::map<std::string, int>& state, const std::map<std::string, int>& found,
            const std::string& code) {
    const auto s = state.find(code);
    const auto f = found.find(code);
    if (s == state.end() || f == found.end()) return s == state.end() && f == found.end();
    return s->second == 0 || s->second == f->second;
}

}  // namespace

int JudgeCustomerMoment(const std::string& dir, const std::vector<std::string>& triples) {
    auto inst = installation::Installation::Open(platform::Settings::FromEnvironment(), dir);
    if (!inst || triples.empty() || triples.size() % 3 != 0) {
        std::cerr << "kwsoak: cannot judge " << dir << "\n";
        return 2;
    }
    const data::FilePaths paths = inst->Paths(1);
    const indexkit::IndexCheckReport index = indexkit::CheckIndex(
        inst->Resolve(paths.IndexPath), inst->Resolve(indexkit::MapNameFor(paths.IndexPath)));
    if (!index.Sound() || index.unfinishedJournal) {
        std::cerr << "kwsoak: " << paths.IndexPath << " is not sound\n";
        return 2;
    }
    bool sound = true;
    for (std::size_t t = 0; t < triples.size(); t += 3) {
        const std::string tag = triples[t].substr(0, 2);
        std::size_t before = 0, after = 0;
        ReadSteps(triples[t + 1], before);
        const std::vector<Step> steps = ReadSteps(triples[t + 2], after);
        std::map<std::string, int> found;
        for (const auto& e : index.entries)
            if (e.keyNo == 1 && e.key.compare(0, 2, tag) == 0)
                found[e.key.substr(0, 10)] = static_cast<int>(e.record);
        // The state after each prefix of the steps, compared where allowed:
        // disagreeing counts the codes on which state and copy differ.
        std::map<std::string, int> state;
        std::size_t disagreeing = found.size();
        bool matched = false;
        for (std::size_t k = 0;; ++k) {
            if (k >= before && disagreeing == 0) {
                matched = true;
                break;
            }
            if (k == steps.size()) break;
            const Step& s = steps[k];
            const bool agreed = Agrees(state, found, s.code);
            if (s.kind == 'I')
                state[s.code] = s.record;
            else
                state.erase(s.code);
            const bool agrees = Agrees(state, found, s.code);
            if (agreed && !agrees) ++disagreeing;
            if (!agreed && agrees) --disagreeing;
        }
        if (!matched) {
            sound = false;
            std::cerr << "kwsoak: station " << tag << ": its " << found.size()
                      << " customers are no moment between command " << before << " and "
                      << steps.size() << " of its log\n";
        }
    }
    std::cout << (sound ? "moment=ok" : "moment=bad") << "\n";
    return sound ? 0 : 1;
}

}  // namespace kw::soak
