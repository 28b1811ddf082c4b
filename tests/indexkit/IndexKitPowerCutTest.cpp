// A power cut under KW_SYNC=1. The writes and syncs of a run of synced
// inserts and deletes are watched; for every moment between two of them, the
// files are built as a disk may hold them when the power goes then: what was
// synced, and of every later write none, all, or any of its 512-byte sectors.
// The next program that opens the index finds every command that had
// returned, and the one in progress wholly or not at all: its entries, its
// header and its free-record stack. A change waits for the disk at most
// twice, and never two changes running.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "IndexKitTestSupport.h"
#include "indexkit/IndexKitRecovery.h"
#include "platform/WriteFaults.h"

namespace kw::indexkit {
namespace {
using test::TempDir;
using testing::Bytes;
using testing::KitOnDrive;
using testing::ReadAll;
using testing::WriteAll;
using Event = platform::WriteFaults::FileEvent;
namespace R = IdxResult;

const char* const kFiles[] = {"T.IDX", "T.MAP", ".kwlock/T.IDX.JNL"};
constexpr std::size_t kSector = 512;

std::string Key(int i) { return "K" + std::to_string(100000 + (i * 7919) % 100000); }

// What the next program must find: the entries, the header and the stack.
struct IndexState {
    std::vector<std::tuple<int, std::string, std::uint32_t>> entries;
    Bytes header, stack;
    bool operator==(const IndexState&) const = default;
};

IndexState StateOf(const TempDir& drive, const std::string& context) {
    IndexCheckReport report = CheckIndex(drive.File("T.IDX"), drive.File("T.MAP"));
    EXPECT_TRUE(report.Sound()) << context << "\n" << testing::Problems(report);
    IndexState s;
    for (const IndexEntry& e : report.entries) s.entries.emplace_back(e.keyNo, e.key, e.record);
    Bytes map = ReadAll(drive.File("T.MAP"));
    const std::size_t headerEnd = std::min(map.size(), std::size_t{kHeaderSize});
    const std::size_t stackEnd =
        std::min(map.size(), headerEnd + std::size_t{report.header.freeRecords} * kStackEntrySize);
    s.header.assign(map.begin(), map.begin() + static_cast<long>(headerEnd));
    if (stackEnd > headerEnd)
        s.stack.assign(map.begin() + static_cast<long>(headerEnd),
                       map.begin() + static_cast<long>(stackEnd));
    return s;
}

// The files of the drive, nullopt for one that is not there.
using Files = std::map<std::string, std::optional<Bytes>>;

Files Save(const TempDir& drive) {
    Files f;
    for (const char* name : kFiles)
        f[name] =
            drive.Exists(name) ? std::optional<Bytes>(ReadAll(drive.File(name))) : std::nullopt;
    return f;
}

void Put(const TempDir& drive, const Files& files) {
    for (const auto& [name, bytes] : files) {
        if (!bytes) continue;
        drive.Write(name, "");
        WriteAll(drive.File(name), *bytes);
    }
}

void Apply(Bytes& file, const Event& e, std::size_t from, std::size_t to) {
    if (e.kind == Event::Kind::Truncate) {
        file.resize(e.offset);
        return;
    }
    const std::size_t at = static_cast<std::size_t>(e.offset) + from;
    if (file.size() < at + (to - from)) file.resize(at + (to - from));
    std::copy(e.bytes.begin() + static_cast<long>(from), e.bytes.begin() + static_cast<long>(to),
              file.begin() + static_cast<long>(at));
}

// How much of what was not synced reaches the disk.
enum class Survival { None, All, SomeSectors };

class IndexKitPowerCut : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            KitOnDrive kit(drive);
            ASSERT_EQ(kit.Call("C\\F:T.IDX\\22\\1\\A\\1").result, 0);
            for (int i = 0; i < 60; ++i) ASSERT_EQ(kit.Call("I\\1\\" + Key(i)).result, 0);
            ASSERT_EQ(kit.Call("D\\3\\Y\\1\\" + Key(2)).result, 0);
            ASSERT_EQ(kit.Call("K\\1").result, 0);
        }
        initial = Save(drive);
        paths = {{drive.File("T.IDX"), "T.IDX"},
                 {drive.File("T.MAP"), "T.MAP"},
                 {drive.File(".kwlock/T.IDX.JNL"), ".kwlock/T.IDX.JNL"}};
        // Inserts that split leaves and take freed records, deletes that
        // free their records (a run of them) or keep them, and merge nodes.
        for (int i = 60; i < 64; ++i) commands.push_back("I\\1\\" + Key(i));
        for (int i = 10; i < 16; ++i)
            commands.push_back("D\\" + std::to_string(i + 1) + "\\Y\\1\\" + Key(i));
        commands.push_back("I\\1\\NEWA");
        commands.push_back("I\\1\\NEWB");
        commands.push_back("D\\31\\N\\1\\" + Key(30));
        for (int i = 20; i < 30; ++i)
            commands.push_back("D\\" + std::to_string(i + 1) + "\\Y\\1\\" + Key(i));
        commands.push_back("I\\1\\NEWC");
        // A create over the index, and changes of the new one.
        commands.push_back("C\\F:T.IDX\\22\\1\\A\\1");
        for (int i = 0; i < 3; ++i) commands.push_back("I\\1\\" + Key(i));
        commands.push_back("D\\2\\Y\\1\\" + Key(1));
        commands.push_back("I\\1\\" + Key(4));
    }

    // Runs the commands synced, watching the files; the state after each.
    void RunWatched() {
        platform::WriteFaults faults;
        faults.Watch([&](const Event& e) {
            if (paths.count(e.path)) events.push_back(e);
        });
        IndexKitOptions options;
        options.sync = true;
        options.faults = &faults;
        KitOnDrive kit(drive, std::chrono::milliseconds(2000), options);
        ASSERT_EQ(kit.Call("Y\\2").result, 0);
        ASSERT_EQ(kit.Call("O\\F:T.IDX\\1").result, 0);
        events.clear();
        states.push_back(StateOf(drive, "before"));
        long lastSyncs = 0;
        for (const std::string& c : commands) {
            const std::size_t start = events.size();
            ASSERT_EQ(kit.Call(c).result, R::kOk) << c;
            ends.push_back(events.size());
            states.push_back(StateOf(drive, "after " + c));
            long syncs = std::count_if(events.begin() + static_cast<long>(start), events.end(),
                                       [](const Event& e) { return e.kind == Event::Kind::Sync; });
            if (c[0] != 'C') {
                EXPECT_LE(syncs, 2) << c << " waits for the disk " << syncs << " times";
                // The node file goes to the disk for the change before too:
                // the next change waits for its journal alone.
                EXPECT_FALSE(syncs == 2 && lastSyncs == 2) << c << " and the change before it "
                                                           << "both wait for the disk twice";
            }
            EXPECT_GE(syncs, 1) << c;
            lastSyncs = c[0] == 'C' ? 0 : syncs;
        }
    }

    // The files as the disk holds them when the power goes after the first
    // `cut` events: every event up to its file's last sync, then of the
    // others what `survival` lets through, sector by sector.
    Files OnDisk(std::size_t cut, Survival survival, std::mt19937& random) const {
        Files files = initial;
        std::map<std::string, std::size_t> lastSync;
        for (std::size_t i = 0; i < cut; ++i)
            if (events[i].kind == Event::Kind::Sync) lastSync[paths.at(events[i].path)] = i + 1;
        for (std::size_t i = 0; i < cut; ++i) {
            const Event& e = events[i];
            if (e.kind == Event::Kind::Sync) continue;
            const std::string& name = paths.at(e.path);
            std::optional<Bytes>& file = files[name];
            if (!file) file = Bytes{};
            const bool synced = i < lastSync[name];
            if (synced || survival == Survival::All) {
                Apply(*file, e, 0, e.bytes.size());
                continue;
            }
            if (survival == Survival::None) continue;
            if (e.kind == Event::Kind::Truncate) {
                if (random() % 2) Apply(*file, e, 0, 0);
                continue;
            }
            // The sectors of the write, each on the disk or not.
            std::size_t from = 0;
            while (from < e.bytes.size()) {
                std::size_t to = std::min(e.bytes.size(),
                                          ((e.offset + from) / kSector + 1) * kSector - e.offset);
                if (random() % 2) Apply(*file, e, from, to);
                from = to;
            }
        }
        return files;
    }

    TempDir drive;
    Files initial;
    std::map<std::string, std::string> paths;  // watched path -> name in the drive
    std::vector<std::string> commands;
    std::vector<Event> events;
    std::vector<std::size_t> ends;   // events when each command had returned
    std::vector<IndexState> states;  // before the first command, then after each
};

TEST_F(IndexKitPowerCut, TheNextProgramFindsEveryCommandThatReturnedAndTheNextWhollyOrNotAtAll) {
    ASSERT_NO_FATAL_FAILURE(RunWatched());
    ASSERT_EQ(ends.size(), commands.size());
    std::mt19937 random(7);
    int cuts = 0, finished = 0;
    for (std::size_t cut = 0; cut <= events.size(); ++cut) {
        // Commands that had returned when the power went.
        const std::size_t returned = static_cast<std::size_t>(
            std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin());
        for (int way = 0; way < 6; ++way) {
            const Survival survival = way == 0   ? Survival::None
                                      : way == 1 ? Survival::All
                                                 : Survival::SomeSectors;
            const std::string context =
                "power cut after event " + std::to_string(cut) + " of " +
                std::to_string(events.size()) + ", " + std::to_string(returned) +
                " commands returned" +
                (returned < commands.size() ? ", in " + commands[returned] : std::string()) +
                (way == 0   ? ", nothing unsynced kept"
                 : way == 1 ? ", all kept"
                            : ", some sectors kept");
            TempDir after;
            Put(after, OnDisk(cut, survival, random));
            IndexKitOptions options;
            options.sync = true;
            KitOnDrive next(after, std::chrono::milliseconds(2000), options);
            ASSERT_EQ(next.Call("Y\\2").result, 0);
            ASSERT_EQ(next.Call("O\\F:T.IDX\\1").result, R::kOk)
                << context << ": "
                << InspectJournal(after.File("T.IDX"), after.File("T.MAP")).mismatch;
            IndexState now = StateOf(after, context);
            const bool asReturned = now == states[returned];
            const bool withNext = returned < commands.size() && now == states[returned + 1];
            EXPECT_TRUE(asReturned || withNext) << context;
            if (withNext) ++finished;
            ++cuts;
            // The index goes on working from there.
            EXPECT_EQ(next.Call("I\\1\\AFTERCUT").result, R::kOk) << context;
            EXPECT_TRUE(CheckIndex(after.File("T.IDX"), after.File("T.MAP")).Sound()) << context;
        }
    }
    // Some cuts came after a command was made but before it returned.
    EXPECT_GT(finished, 0);
    EXPECT_GT(cuts, static_cast<int>(commands.size()) * 6);
}

}  // namespace
}  // namespace kw::indexkit
