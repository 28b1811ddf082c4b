// The index kit against SQLite on the same data in the same run: 32,766 keys
// of 10 characters in random order. Each benchmark times the kit (the
// benchmark's own time) and SQLite in three configurations side by side, and
// reports each per operation with its ratio to the kit (> 1: the kit is
// faster):
//  - rollback journal: SQLite's default journal, as a store that keeps every
//    statement whole on a crash would be configured;
//  - no journal (journal_mode=OFF): nothing written beyond the data itself;
//  - WAL: the write-ahead log.
// All three with synchronous=OFF (no flush to disk), as the kit runs unless
// KW_SYNC asks for it.
//
// Kit: every command in mode 2 (lock, fresh header, nodes read anew), as the
// programs run it. SQLite: one WITHOUT ROWID table keyed by (key, record),
// every statement its own transaction (autocommit).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "indexkit/IndexKit.h"
#include "platform/DosFileSystem.h"
#include "platform/RecordLocks.h"

namespace {

constexpr int kKeys = 32766;
constexpr int kKeyLength = 10;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Distinct random keys of 10 letters and digits, in insertion order.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::mt19937 random(32766);
        const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::vector<std::string> out;
        std::vector<std::string> seen;
        while (static_cast<int>(out.size()) < kKeys) {
            std::string k;
            for (int i = 0; i < kKeyLength; ++i) k += alphabet[random() % 36];
            out.push_back(k);
        }
        seen = out;
        std::sort(seen.begin(), seen.end());
        if (std::adjacent_find(seen.begin(), seen.end()) != seen.end()) std::abort();
        return out;
    }();
    return keys;
}

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kwbench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& Dir() const { return dir_; }

  private:
    std::string dir_;
};

// One program's kit on a drive F.
struct Kit {
    explicit Kit(const std::string& dir) : fs({{'F', dir}}, dir), kit(fs, locks) {}
    int Call(std::string command, int* record = nullptr, int* offset = nullptr) {
        int result = 0, rec = 0, off = 0;
        kit.Command(command, result, rec, off);
        if (record) *record = rec;
        if (offset) *offset = off;
        return result;
    }
    // The found key, as the keyed-access module reads it.
    std::string FoundKey(int offset) const {
        std::string key;
        for (int i = 0; i < kKeyLength; ++i) {
            auto b = kit.KeyBuffer()[static_cast<std::size_t>(offset + i)];
            if (b != 0) key += static_cast<char>(b);
        }
        return key;
    }
    kw::platform::DosFileSystem fs;
    kw::platform::RecordLocks locks;
    kw::indexkit::IndexKit kit;
};

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "benchmark setup failed: %s\n", what);
        std::abort();
    }
}

// The SQLite configurations compared with the kit.
struct Journal {
    const char* name;  // as printed
    const char* mode;  // the journal_mode pragma's value
};
constexpr Journal kJournals[] = {
    {"rollback journal", "DELETE"}, {"no journal", "OFF"}, {"WAL", "WAL"}};
constexpr int kJournalCount = static_cast<int>(std::size(kJournals));

struct Sqlite {
    Sqlite(const std::string& path, const Journal& journal) {
        Check(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "sqlite open");
        Exec("PRAGMA synchronous=OFF");
        Exec((std::string("PRAGMA journal_mode=") + journal.mode).c_str());
        Exec(
            "CREATE TABLE IF NOT EXISTS idx(key BLOB, rec INTEGER, PRIMARY KEY(key, rec)) "
            "WITHOUT ROWID");
    }
    ~Sqlite() { sqlite3_close(db); }
    void Exec(const char* sql) {
        Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
    }
    // Every key with its record number, in one transaction.
    void Fill() {
        Exec("BEGIN");
        sqlite3_stmt* ins = Prepare("INSERT INTO idx(key, rec) VALUES(?, ?)");
        for (int i = 0; i < kKeys; ++i) {
            sqlite3_bind_blob(ins, 1, Keys()[static_cast<std::size_t>(i)].data(), kKeyLength,
                              SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 2, i + 1);
            Check(sqlite3_step(ins) == SQLITE_DONE, "sqlite insert");
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        Exec("COMMIT");
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        Check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK, sql);
        return s;
    }
    sqlite3* db = nullptr;
};

void BindKey(sqlite3_stmt* s, int i, const std::string& key) {
    sqlite3_bind_blob(s, i, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// The kit and the three SQLite stores filled with all keys, for the lookups and the walk.
struct Filled {
    TempDir dir;
    Kit kit{dir.Dir()};
    std::vector<std::unique_ptr<Sqlite>> sql;
    Filled() {
        Check(kit.Call("C\\F:BENCH.IDX\\10\\1\\A\\1") == 0, "create");
        for (const std::string& k : Keys()) Check(kit.Call("I\\1\\" + k) == 0, "insert");
        Check(kit.Call("Y\\2") == 0 && kit.Call("O\\F:BENCH.IDX\\1") == 0, "open");
        for (int j = 0; j < kJournalCount; ++j) {
            sql.push_back(std::make_unique<Sqlite>(dir.Dir() + "/bench" + std::to_string(j) + ".db",
                                                   kJournals[j]));
            sql.back()->Fill();
        }
    }
};

// Per operation: the kit, each SQLite configuration and its ratio to the kit.
void Report(benchmark::State& state, const char* name, double kit, const double* sqlite, int ops) {
    state.counters["kit_us_per_op"] = kit / ops * 1e6;
    std::fprintf(stderr, "%s: kit %.3f us/op\n", name, kit / ops * 1e6);
    for (int j = 0; j < kJournalCount; ++j) {
        const std::string key = std::string("sqlite_") + kJournals[j].mode;
        state.counters[key + "_us_per_op"] = sqlite[j] / ops * 1e6;
        state.counters[key + "_over_kit"] = sqlite[j] / kit;
        std::fprintf(stderr, "  SQLite, %-16s %8.3f us/op, SQLite/kit %.2f\n", kJournals[j].name,
                     sqlite[j] / ops * 1e6, sqlite[j] / kit);
    }
}

// 32,766 "I" commands in mode 2 into a new index, against SQLite inserts in
// autocommit.
void BM_InsertRandom(benchmark::State& state) {
    double kitTime = 0, sqliteTime[kJournalCount] = {};
    int runs = 0;
    for (auto _ : state) {
        TempDir dir;
        Kit kit(dir.Dir());
        Check(kit.Call("Y\\2") == 0 && kit.Call("C\\F:BENCH.IDX\\10\\1\\A\\1") == 0, "create");
        std::vector<std::string> commands;
        for (const std::string& k : Keys()) commands.push_back("I\\1\\" + k);

        auto start = Clock::now();
        for (std::string& c : commands) {
            int result = 0, rec = 0, off = 0;
            kit.kit.Command(c, result, rec, off);
            benchmark::DoNotOptimize(rec);
        }
        const auto kitTaken = Clock::now() - start;
        for (int j = 0; j < kJournalCount; ++j) {
            Sqlite sql(dir.Dir() + "/bench" + std::to_string(j) + ".db", kJournals[j]);
            sqlite3_stmt* ins = sql.Prepare("INSERT INTO idx(key, rec) VALUES(?, ?)");
            auto sqlStart = Clock::now();
            for (int i = 0; i < kKeys; ++i) {
                BindKey(ins, 1, Keys()[static_cast<std::size_t>(i)]);
                sqlite3_bind_int(ins, 2, i + 1);
                if (sqlite3_step(ins) != SQLITE_DONE) state.SkipWithError("sqlite insert");
                sqlite3_reset(ins);
            }
            sqliteTime[j] += Seconds(Clock::now() - sqlStart);
            sqlite3_finalize(ins);
        }
        state.SetIterationTime(Seconds(kitTaken));
        kitTime += Seconds(kitTaken);
        ++runs;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(runs) * kKeys);
    Report(state, "insert 32766 random keys", kitTime, sqliteTime, runs * kKeys);
}
BENCHMARK(BM_InsertRandom)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// 32,766 "S" commands in mode 2 (keys in another random order) against a
// prepared SQLite lookup, reset and bound for each key.
void BM_LookupEqual(benchmark::State& state) {
    Filled f;
    std::vector<std::string> order = Keys();
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<std::string> commands;
    for (const std::string& k : order) commands.push_back("S\\1\\1\\" + k);
    std::vector<sqlite3_stmt*> find;
    for (auto& sql : f.sql)
        find.push_back(sql->Prepare("SELECT rec FROM idx WHERE key = ? ORDER BY key, rec LIMIT 1"));
    double kitTime = 0, sqliteTime[kJournalCount] = {};
    int runs = 0;
    long kitSum = 0, sqliteSum[kJournalCount] = {};
    for (auto _ : state) {
        auto start = Clock::now();
        for (std::string& c : commands) {
            int result = 0, rec = 0, off = 0;
            f.kit.kit.Command(c, result, rec, off);
            if (result != 0) state.SkipWithError("kit lookup");
            kitSum += rec;
        }
        const auto kitTaken = Clock::now() - start;
        for (int j = 0; j < kJournalCount; ++j) {
            auto sqlStart = Clock::now();
            for (const std::string& k : order) {
                BindKey(find[j], 1, k);
                if (sqlite3_step(find[j]) != SQLITE_ROW) state.SkipWithError("sqlite lookup");
                sqliteSum[j] += sqlite3_column_int(find[j], 0);
                sqlite3_reset(find[j]);
            }
            sqliteTime[j] += Seconds(Clock::now() - sqlStart);
        }
        state.SetIterationTime(Seconds(kitTaken));
        kitTime += Seconds(kitTaken);
        ++runs;
    }
    for (int j = 0; j < kJournalCount; ++j) {
        sqlite3_finalize(find[j]);
        if (sqliteSum[j] != kitSum)
            state.SkipWithError("the kit and SQLite found different records");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(runs) * kKeys);
    Report(state, "lookup 32766 keys", kitTime, sqliteTime, runs * kKeys);
}
BENCHMARK(BM_LookupEqual)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A whole walk: "F" then one "A" per step in mode 2, each formed from the key
// read out of the key buffer, against SQLite fetching each next row with its
// own run of a prepared statement; one ordered scan is timed beside them.
void BM_WalkAll(benchmark::State& state) {
    Filled f;
    std::vector<sqlite3_stmt*> next, scan;
    for (auto& sql : f.sql) {
        next.push_back(sql->Prepare(
            "SELECT key, rec FROM idx WHERE (key, rec) > (?, ?) ORDER BY key, rec LIMIT 1"));
        scan.push_back(sql->Prepare("SELECT key, rec FROM idx ORDER BY key, rec"));
    }
    double kitTime = 0, sqliteTime[kJournalCount] = {}, scanTime[kJournalCount] = {};
    int runs = 0;
    for (auto _ : state) {
        int steps = 0;
        auto start = Clock::now();
        int rec = 0, off = 0;
        int result = f.kit.Call("F\\1\\1", &rec, &off);
        while (result == 0) {
            ++steps;
            result = f.kit.Call("A\\1\\" + std::to_string(rec) + "\\1\\" + f.kit.FoundKey(off),
                                &rec, &off);
        }
        const auto kitTaken = Clock::now() - start;
        if (steps != kKeys) state.SkipWithError("the kit's walk missed entries");
        for (int j = 0; j < kJournalCount; ++j) {
            auto sqlStart = Clock::now();
            std::string key;
            int sqlSteps = 0;
            sqlite3_int64 last = 0;
            while (true) {
                BindKey(next[j], 1, key);
                sqlite3_bind_int64(next[j], 2, last);
                if (sqlite3_step(next[j]) != SQLITE_ROW) {
                    sqlite3_reset(next[j]);
                    break;
                }
                key.assign(static_cast<const char*>(sqlite3_column_blob(next[j], 0)),
                           static_cast<std::size_t>(sqlite3_column_bytes(next[j], 0)));
                last = sqlite3_column_int64(next[j], 1);
                sqlite3_reset(next[j]);
                ++sqlSteps;
            }
            auto sqlEnd = Clock::now();
            int scanned = 0;
            while (sqlite3_step(scan[j]) == SQLITE_ROW) ++scanned;
            sqlite3_reset(scan[j]);
            scanTime[j] += Seconds(Clock::now() - sqlEnd);
            sqliteTime[j] += Seconds(sqlEnd - sqlStart);
            if (sqlSteps != kKeys || scanned != kKeys) state.SkipWithError("a walk missed entries");
        }
        state.SetIterationTime(Seconds(kitTaken));
        kitTime += Seconds(kitTaken);
        ++runs;
    }
    for (int j = 0; j < kJournalCount; ++j) {
        sqlite3_finalize(next[j]);
        sqlite3_finalize(scan[j]);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(runs) * kKeys);
    Report(state, "walk 32766 keys", kitTime, sqliteTime, runs * kKeys);
    for (int j = 0; j < kJournalCount; ++j)
        std::fprintf(stderr, "  one SQLite ordered scan, %-16s %.3f ms\n", kJournals[j].name,
                     scanTime[j] / runs * 1e3);
}
BENCHMARK(BM_WalkAll)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
