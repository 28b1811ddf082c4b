// Several processes inserting, deleting and walking one index at once in
// mode 2: afterwards every key is there exactly once with its record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "IndexKitTestSupport.h"

namespace kw::indexkit {
namespace {
using test::TempDir;
using testing::KitOnDrive;
using testing::Reply;

constexpr int kProcesses = 10;
constexpr int kOperations = 400;

// One workstation's share of the work. Its kept records go to a file, one
// line "record key1 key2" each. Returns the process exit status.
int Workstation(const TempDir& drive, int station, bool lockEveryFile) {
    IndexKitOptions options;
    options.lockEveryFile = lockEveryFile;
    KitOnDrive kit(drive, std::chrono::milliseconds(2000), options);
    // The index is number 3 in this kit, and the commands below end or continue with that number.
    // Each failure returns its own code, from 10 to 17, so the parent can tell which step went
    // wrong.
    if (kit.Call("Y\\2").result != 0 || kit.Call("O\\F:SHARED.IDX\\3").result != 0) return 10;
    // The seed depends on the station alone, so a station draws the same operations in every run;
    // how the processes interleave still varies.
    std::mt19937 random(static_cast<unsigned>(station) * 7919u);
    std::map<int, std::pair<std::string, std::string>> mine;
    for (int i = 0; i < kOperations; ++i) {
        int what = std::uniform_int_distribution<int>(0, 9)(random);
        // Six draws in ten insert, two delete and two walk. With nothing kept yet there is nothing
        // to delete, so any draw inserts.
        if (what < 6 || mine.empty()) {
            // Keys of this station: a shared second key makes long runs of equal keys.
            std::string k1 = "S" + std::to_string(station) + "N" + std::to_string(i);
            std::string k2 = "GROUP" + std::to_string(i % 5);
            Reply r = kit.Call("I\\3\\" + k1 + "\\" + k2);
            if (r.result != 0 || r.record < 1) return 11;
            // Catches a record handed out twice to this station. Duplicates between stations show
            // only when the parent merges the kept files.
            if (mine.count(r.record)) return 12;
            mine[r.record] = {k1, k2};
        } else if (what < 8) {
            auto it = mine.begin();
            std::advance(it,
                         std::uniform_int_distribution<std::size_t>(0, mine.size() - 1)(random));
            // A draw of 6 frees the record number for reuse, 7 keeps it out of the free list.
            Reply r = kit.Call("D\\" + std::to_string(it->first) + (what == 6 ? "\\Y" : "\\N") +
                               "\\3\\" + it->second.first + "\\" + it->second.second);
            if (r.result != 0) return 13;
            // A freed number may come back from a later insert, so leaving it in the map would
            // look like a duplicate and return 12.
            mine.erase(it);
        } else {
            // A short walk: entries come in strictly rising order.
            int keyNo = what == 8 ? 1 : 2;
            Reply r = kit.Call("F\\" + std::to_string(keyNo) + "\\3");
            std::string lastKey;
            int lastRecord = 0;
            for (int step = 0; step < 40 && r.result == 0; ++step) {
                std::string key = kit.FoundKey(r, 10);
                // Equal keys are ordered by record: GROUP0 with record 5 may be followed by GROUP0
                // with record 11, but not by record 5 again or by a lower one.
                if (step > 0 && (key < lastKey || (key == lastKey && r.record <= lastRecord)))
                    return 14;
                lastKey = key;
                lastRecord = r.record;
                // The next step is asked for by key and record together, because the key alone
                // does not tell the entries of a GROUP run apart.
                r = kit.Call("A\\" + std::to_string(keyNo) + "\\" + std::to_string(r.record) +
                             "\\3\\" + key);
            }
            if (r.result != 0 && r.result != IdxResult::kEndOfKey) return 15;
        }
        // My own keys are found with their records.
        if (!mine.empty() && i % 25 == 0) {
            // The first key holds the station and the operation number, so no other entry shares
            // it and the search must give exactly this record.
            const auto& [record, keys] = *mine.begin();
            Reply r = kit.Call("S\\1\\3\\" + keys.first);
            if (r.result != 0 || r.record != record) return 16;
        }
    }
    // After the fork the parent cannot see this process's map, so the kept records go back to it
    // through a file.
    std::ofstream out(drive.File("kept." + std::to_string(station)));
    for (const auto& [record, keys] : mine)
        out << record << " " << keys.first << " " << keys.second << "\n";
    return out ? 0 : 17;
}

// With lockEveryFile the header file and the journal are locked with the
// node file, as on a network drive.
class IndexKitConcurrency : public ::testing::TestWithParam<bool> {};

TEST_P(IndexKitConcurrency, ProcessesShareOneIndexInMode2) {
    TempDir drive;
    std::map<int, std::pair<std::string, std::string>> expected;
    {
        // This kit is gone before the fork, so each child opens the index for itself.
        KitOnDrive kit(drive);
        ASSERT_EQ(kit.Call("C\\F:SHARED.IDX\\10\\2\\A\\1").result, 0);
        for (int i = 0; i < 300; ++i) {
            std::string k1 = "BASE" + std::to_string(i), k2 = "GROUP" + std::to_string(i % 5);
            Reply r = kit.Call("I\\1\\" + k1 + "\\" + k2);
            ASSERT_EQ(r.result, 0);
            // Stations delete only what they inserted, so these 300 records must survive the whole
            // run.
            expected[r.record] = {k1, k2};
        }
        ASSERT_EQ(kit.Call("K\\1").result, 0);
    }
    std::vector<pid_t> children;
    for (int s = 0; s < kProcesses; ++s) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // _exit runs no destructors or exit handlers, so a child neither cleans up the parent's
        // objects, such as drive, nor carries on with the test run.
        if (pid == 0) _exit(Workstation(drive, s, GetParam()));
        children.push_back(pid);
    }
    // All stations are waited for before any kept file or the index is read, so the checks below
    // see the final state.
    for (std::size_t s = 0; s < children.size(); ++s) {
        int status = 0;
        ASSERT_EQ(waitpid(children[s], &status, 0), children[s]);
        // The status printed is the raw one from waitpid: on Linux, exit code 14 shows as 14 * 256
        // = 3584.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "station " << s << " ended with " << status;
    }
    for (int s = 0; s < kProcesses; ++s) {
        std::ifstream in(drive.File("kept." + std::to_string(s)));
        int record;
        std::string k1, k2;
        while (in >> record >> k1 >> k2) {
            // A number that was freed and reused stands only in its last owner's file, so a repeat
            // here means two live owners.
            EXPECT_EQ(expected.count(record), 0u) << "record " << record << " handed out twice";
            expected[record] = {k1, k2};
        }
    }
    IndexCheckReport report = CheckIndex(drive.File("SHARED.IDX"), drive.File("SHARED.MAP"));
    ASSERT_TRUE(report.Sound()) << testing::Problems(report);
    std::multimap<int, std::pair<int, std::string>> found;  // record -> (key number, key)
    for (const IndexEntry& e : report.entries)
        found.emplace(static_cast<int>(e.record), std::make_pair(e.keyNo, e.key));
    // Two entries for each record, so the 300 base records alone give 600. The loop below looks up
    // expected records only; an entry left behind under a deleted record shows up in this count.
    EXPECT_EQ(found.size(), 2 * expected.size());
    for (const auto& [record, keys] : expected) {
        auto [from, to] = found.equal_range(record);
        std::vector<std::pair<int, std::string>> got;
        for (auto it = from; it != to; ++it) got.push_back(it->second);
        std::sort(got.begin(), got.end());
        // Compares the whole list, so a missing entry, an extra one or a wrong key for this record
        // fails.
        EXPECT_EQ(got,
                  (std::vector<std::pair<int, std::string>>{{1, keys.first}, {2, keys.second}}))
            << "record " << record;
    }
}

// Names the two runs by what is locked, in place of the plain parameter index.
INSTANTIATE_TEST_SUITE_P(Locks, IndexKitConcurrency, ::testing::Bool(), [](const auto& info) {
    return info.param ? "EveryFileLocked" : "NodeFileLocked";
});

}  // namespace
}  // namespace kw::indexkit
