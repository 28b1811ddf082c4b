// The index kit against SQLite on the same data in the same run: 32,766 keys
// of 10 characters in random order. Each benchmark times the kit (the
// benchmark's own time) and SQLite in five configurations side by side, and
// reports the median per operation over its iterations, with the ratio of
// each SQLite median to the kit's (> 1: the kit is faster):
//  - rollback journal (journal_mode=DELETE): SQLite's default, the journal
//    made and deleted at every transaction;
//  - truncate journal (TRUNCATE) and persist journal (PERSIST): the journal
//    file kept between transactions (cut to nothing, or its header zeroed),
//    as the kit keeps its journal file;
//  - no journal (journal_mode=OFF): nothing written beyond the data itself;
//  - WAL: the write-ahead log, whose readers share memory with the writer
//    (on one machine only).
// All with synchronous=OFF (no flush to disk), as the kit runs unless
// KW_SYNC asks for it; the synced benchmarks set KW_SYNC=1 and
// synchronous=FULL.
//
// Kit: every command in mode 2 (lock, fresh header, nodes read anew), as the
// programs run it. SQLite: one WITHOUT ROWID table keyed by (key, record),
// every statement its own transaction (autocommit).
//
// BM_ReadersAndWriter: 1, 4 and 16 reading processes (lookups and walk
// steps, in mode 2) on one index while one more process inserts; the reads
// per second of all readers together, their ratio to one reader's, how many
// reads took the index lock, and the writer's longest command (its longest
// wait for the readers). 16 readers run twice: as the scheduler places them,
// and with the writer alone on one processor and the readers on the others.
// Seventeen processes that never sleep outnumber the processors of most
// machines, so in the first run the writer also waits for a processor; the
// second shows what it waits for the readers alone.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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
    explicit Kit(const std::string& dir, kw::indexkit::IndexKitOptions options = {})
        : fs({{'F', dir}}, dir), kit(fs, locks, options) {}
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
constexpr Journal kJournals[] = {{"rollback journal", "DELETE"},
                                 {"truncate journal", "TRUNCATE"},
                                 {"persist journal", "PERSIST"},
                                 {"no journal", "OFF"},
                                 {"WAL", "WAL"}};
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

// The times of each iteration of a benchmark: the kit's and each SQLite
// configuration's.
struct Samples {
    std::vector<double> kit;
    std::array<std::vector<double>, kJournalCount> sqlite;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Per operation: the kit's median, each SQLite configuration's and its ratio
// to the kit's; then the kit's time over WAL's against the most it may be
// (wantedOverWal, 0: none), and with writes whether the kit is ahead of
// every configuration without shared memory (all but WAL).
void Report(benchmark::State& state, const char* name, const Samples& s, int opsPerIteration,
            double wantedOverWal = 0, bool writes = false) {
    const double kit = Median(s.kit);
    state.counters["kit_us_per_op"] = kit / opsPerIteration * 1e6;
    std::fprintf(stderr, "%s: kit %.3f us/op (median of %zu)\n", name, kit / opsPerIteration * 1e6,
                 s.kit.size());
    for (int j = 0; j < kJournalCount; ++j) {
        const double sqlite = Median(s.sqlite[static_cast<std::size_t>(j)]);
        const std::string key = std::string("sqlite_") + kJournals[j].mode;
        state.counters[key + "_us_per_op"] = sqlite / opsPerIteration * 1e6;
        state.counters[key + "_over_kit"] = sqlite / kit;
        std::fprintf(stderr, "  SQLite, %-16s %8.3f us/op, SQLite/kit %.2f\n", kJournals[j].name,
                     sqlite / opsPerIteration * 1e6, sqlite / kit);
    }
    const double wal = Median(s.sqlite[static_cast<std::size_t>(kJournalCount - 1)]);
    if (wantedOverWal > 0)
        std::fprintf(stderr, "  kit / SQLite WAL %.2f (wanted at most %.2f)  %s\n", kit / wal,
                     wantedOverWal, kit / wal <= wantedOverWal ? "ok" : "TOO SLOW");
    if (writes) {
        bool ahead = true;
        for (int j = 0; j + 1 < kJournalCount; ++j)
            ahead = ahead && kit < Median(s.sqlite[static_cast<std::size_t>(j)]);
        std::fprintf(stderr, "  kit ahead of every SQLite mode without shared memory: %s\n",
                     ahead ? "yes" : "NO");
    }
}

// 32,766 "I" commands in mode 2 into a new index, against SQLite inserts in
// autocommit.
void BM_InsertRandom(benchmark::State& state) {
    Samples samples;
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
            samples.sqlite[static_cast<std::size_t>(j)].push_back(Seconds(Clock::now() - sqlStart));
            sqlite3_finalize(ins);
        }
        state.SetIterationTime(Seconds(kitTaken));
        samples.kit.push_back(Seconds(kitTaken));
        ++runs;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(runs) * kKeys);
    Report(state, "insert 32766 random keys", samples, kKeys, 1.1, true);
}
BENCHMARK(BM_InsertRandom)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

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
    Samples samples;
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
            samples.sqlite[static_cast<std::size_t>(j)].push_back(Seconds(Clock::now() - sqlStart));
        }
        state.SetIterationTime(Seconds(kitTaken));
        samples.kit.push_back(Seconds(kitTaken));
        ++runs;
    }
    for (int j = 0; j < kJournalCount; ++j) {
        sqlite3_finalize(find[j]);
        if (sqliteSum[j] != kitSum)
            state.SkipWithError("the kit and SQLite found different records");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(runs) * kKeys);
    Report(state, "lookup 32766 keys", samples, kKeys, 0.75);
}
BENCHMARK(BM_LookupEqual)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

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
    Samples samples;
    std::array<std::vector<double>, kJournalCount> scanTimes;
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
            scanTimes[static_cast<std::size_t>(j)].push_back(Seconds(Clock::now() - sqlEnd));
            samples.sqlite[static_cast<std::size_t>(j)].push_back(Seconds(sqlEnd - sqlStart));
            if (sqlSteps != kKeys || scanned != kKeys) state.SkipWithError("a walk missed entries");
        }
        state.SetIterationTime(Seconds(kitTaken));
        samples.kit.push_back(Seconds(kitTaken));
        ++runs;
    }
    for (int j = 0; j < kJournalCount; ++j) {
        sqlite3_finalize(next[j]);
        sqlite3_finalize(scan[j]);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(runs) * kKeys);
    Report(state, "walk 32766 keys", samples, kKeys, 0.6);
    for (int j = 0; j < kJournalCount; ++j)
        std::fprintf(stderr, "  one SQLite ordered scan, %-16s %.3f ms\n", kJournals[j].name,
                     Median(scanTimes[static_cast<std::size_t>(j)]) * 1e3);
}
BENCHMARK(BM_WalkAll)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The kit's writes go through its journal (see indexkit/IndexKitJournal.h).
// Deletes: the first count keys inserted into a new index, then deleted in
// another random order ("D" with the record put on the free-record stack),
// both in mode 2, against SQLite inserts and deletes in autocommit. sync:
// KW_SYNC=1 for the kit, synchronous=FULL for SQLite (both survive a power
// loss); only the first keys, as every command then waits for the disk.
struct WriteTimes {
    double kitInsert = 0, kitDelete = 0;
    double sqliteInsert[kJournalCount] = {}, sqliteDelete[kJournalCount] = {};
};

// The same inserts and deletes in one SQLite configuration, timed.
void TimeSqliteWrites(const std::string& path, const Journal& journal, bool sync,
                      const std::vector<std::string>& keys, const std::vector<int>& records,
                      const std::vector<int>& order, double& insertTime, double& deleteTime) {
    Sqlite sql(path, journal);
    if (sync) sql.Exec("PRAGMA synchronous=FULL");
    sqlite3_stmt* ins = sql.Prepare("INSERT INTO idx(key, rec) VALUES(?, ?)");
    sqlite3_stmt* del = sql.Prepare("DELETE FROM idx WHERE key = ? AND rec = ?");
    auto start = Clock::now();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        BindKey(ins, 1, keys[i]);
        sqlite3_bind_int(ins, 2, records[i]);
        Check(sqlite3_step(ins) == SQLITE_DONE, "sqlite insert");
        sqlite3_reset(ins);
    }
    auto middle = Clock::now();
    for (int i : order) {
        BindKey(del, 1, keys[static_cast<std::size_t>(i)]);
        sqlite3_bind_int(del, 2, records[static_cast<std::size_t>(i)]);
        Check(sqlite3_step(del) == SQLITE_DONE && sqlite3_changes(sql.db) == 1, "sqlite delete");
        sqlite3_reset(del);
    }
    auto end = Clock::now();
    sqlite3_finalize(ins);
    sqlite3_finalize(del);
    insertTime = Seconds(middle - start);
    deleteTime = Seconds(end - middle);
}

WriteTimes TimeInsertsAndDeletes(int count, bool sync) {
    TempDir dir;
    kw::indexkit::IndexKitOptions options;
    options.sync = sync;
    Kit kit(dir.Dir(), options);
    Check(kit.Call("Y\\2") == 0 && kit.Call("C\\F:BENCH.IDX\\10\\1\\A\\1") == 0, "create");
    const std::vector<std::string> keys(Keys().begin(), Keys().begin() + count);
    std::vector<std::string> inserts, deletes;
    for (const std::string& k : keys) inserts.push_back("I\\1\\" + k);
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    std::vector<int> records(static_cast<std::size_t>(count));
    WriteTimes t;

    auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        int result = 0, off = 0;
        kit.kit.Command(inserts[static_cast<std::size_t>(i)], result,
                        records[static_cast<std::size_t>(i)], off);
        Check(result == 0, "kit insert");
    }
    t.kitInsert = Seconds(Clock::now() - start);

    for (int i : order)
        deletes.push_back("D\\" + std::to_string(records[static_cast<std::size_t>(i)]) +
                          "\\Y\\1\\" + keys[static_cast<std::size_t>(i)]);
    start = Clock::now();
    for (std::string& c : deletes) {
        int result = 0, rec = 0, off = 0;
        kit.kit.Command(c, result, rec, off);
        Check(result == 0, "kit delete");
    }
    t.kitDelete = Seconds(Clock::now() - start);

    for (int j = 0; j < kJournalCount; ++j)
        TimeSqliteWrites(dir.Dir() + "/bench" + std::to_string(j) + ".db", kJournals[j], sync, keys,
                         records, order, t.sqliteInsert[j], t.sqliteDelete[j]);
    return t;
}

// Synced: 100 keys an iteration, nine iterations, so that the median is
// not one noisy iteration's figure.
constexpr int kSyncedKeys = 100;
constexpr int kSyncedIterations = 9;

// The inserts or (deletes) the deletes of TimeInsertsAndDeletes, timed for the benchmark.
void WriteBenchmark(benchmark::State& state, const char* name, int count, bool sync, bool deletes) {
    Samples samples;
    int runs = 0;
    for (auto _ : state) {
        WriteTimes t = TimeInsertsAndDeletes(count, sync);
        double kit = deletes ? t.kitDelete : t.kitInsert;
        state.SetIterationTime(kit);
        samples.kit.push_back(kit);
        for (int j = 0; j < kJournalCount; ++j)
            samples.sqlite[static_cast<std::size_t>(j)].push_back(deletes ? t.sqliteDelete[j]
                                                                          : t.sqliteInsert[j]);
        ++runs;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(runs) * count);
    // Synced: the figure wanted is against the code before, not against SQLite.
    Report(state, name, samples, count, sync ? 0 : 1.1, !sync);
}

void BM_DeleteRandom(benchmark::State& state) {
    WriteBenchmark(state, "delete 32766 random keys", kKeys, false, true);
}
BENCHMARK(BM_DeleteRandom)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_InsertRandomSynced(benchmark::State& state) {
    WriteBenchmark(state, "insert 100 random keys, KW_SYNC=1", kSyncedKeys, true, false);
}
BENCHMARK(BM_InsertRandomSynced)
    ->UseManualTime()
    ->Iterations(kSyncedIterations)
    ->Unit(benchmark::kMillisecond);

void BM_DeleteRandomSynced(benchmark::State& state) {
    WriteBenchmark(state, "delete 100 random keys, KW_SYNC=1", kSyncedKeys, true, true);
}
BENCHMARK(BM_DeleteRandomSynced)
    ->UseManualTime()
    ->Iterations(kSyncedIterations)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// What one process of BM_ReadersAndWriter did, sent to the parent over a pipe.
struct StationResult {
    long commands = 0;
    long failed = 0;     // commands that gave neither success nor an end of the walk
    long underLock = 0;  // reads that took the index lock
    double longest = 0;  // seconds of its longest command
    long overBatch = 0;  // its commands that took longer than one walk batch (2 ms)
};

constexpr double kBatchSeconds = 0.002;

// One timed command of the writer.
void Timed(StationResult& r, Clock::time_point start) {
    const double taken = Seconds(Clock::now() - start);
    r.longest = std::max(r.longest, taken);
    if (taken > kBatchSeconds) ++r.overBatch;
}

// A filled index of its own, made in mode 0.
void MakeSharedIndex(const std::string& dir) {
    Kit kit(dir);
    Check(kit.Call("C\\F:SHARED.IDX\\10\\1\\A\\1") == 0, "create");
    for (const std::string& k : Keys()) Check(kit.Call("I\\1\\" + k) == 0, "insert");
    Check(kit.Call("K\\1") == 0, "close");
}

// A reading station: lookups of random keys, each followed by 15 steps of a
// walk from the key found, until the time is up.
// The processors this process may run on.
std::vector<int> Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

// Keeps this process to the given processors (none: as it is).
void RunOn(const std::vector<int>& cpus) {
    if (cpus.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    Check(sched_setaffinity(0, sizeof set, &set) == 0, "processor affinity");
}

StationResult Reader(const std::string& dir, Clock::time_point until, unsigned seed) {
    Kit kit(dir);
    StationResult r;
    Check(kit.Call("Y\\2") == 0 && kit.Call("O\\F:SHARED.IDX\\1") == 0, "reader open");
    std::mt19937 random(seed);
    while (Clock::now() < until) {
        int rec = 0, off = 0;
        const std::string& key = Keys()[random() % kKeys];
        int result = kit.Call("S\\1\\1\\" + key, &rec, &off);
        ++r.commands;
        if (result != 0) ++r.failed;
        for (int step = 0; step < 15 && result == 0; ++step) {
            result =
                kit.Call("A\\1\\" + std::to_string(rec) + "\\1\\" + kit.FoundKey(off), &rec, &off);
            ++r.commands;
            if (result != 0 && result != 12) ++r.failed;
        }
    }
    r.underLock = kit.kit.ReadsUnderLock();
    return r;
}

// The writing station: inserts of new keys, each taken out again by the
// next command (so that the index keeps its size), each command timed.
StationResult Writer(const std::string& dir, Clock::time_point until) {
    Kit kit(dir);
    StationResult r;
    Check(kit.Call("Y\\2") == 0 && kit.Call("O\\F:SHARED.IDX\\1") == 0, "writer open");
    for (long n = 0; Clock::now() < until; ++n) {
        char key[32];
        std::snprintf(key, sizeof key, "W%09ld", n % 1000000000);
        auto start = Clock::now();
        int rec = 0;
        int result = kit.Call(std::string("I\\1\\") + key, &rec);
        Timed(r, start);
        ++r.commands;
        if (result != 0) {
            ++r.failed;
            continue;
        }
        start = Clock::now();
        result = kit.Call("D\\" + std::to_string(rec) + "\\Y\\1\\" + key);
        Timed(r, start);
        ++r.commands;
        if (result != 0) ++r.failed;
    }
    return r;
}

// Runs work in a child process; its result comes back over the pipe whose
// reading end is returned. The child waits for the go byte first.
template <typename Work>
int Station(int go, Work work) {
    int out[2];
    Check(pipe(out) == 0, "pipe");
    const pid_t pid = fork();
    Check(pid >= 0, "fork");
    if (pid == 0) {
        close(out[0]);
        char byte;
        if (read(go, &byte, 1) != 1) _exit(1);
        const StationResult r = work();
        const bool sent = write(out[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        _exit(sent ? 0 : 1);
    }
    close(out[1]);
    return out[0];
}

StationResult Collect(int from) {
    StationResult r;
    const bool got = read(from, &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    close(from);
    Check(got, "a station's result");
    return r;
}

constexpr double kStationSeconds = 3;
double oneReaderPerSecond = 0;  // set by the run with one reader

// state.range(0) reading processes and one writing process on one index,
// for three seconds, all in mode 2 as the programs run; state.range(1) 1:
// the writer alone on the first processor, the readers on the others.
void BM_ReadersAndWriter(benchmark::State& state) {
    const int readers = static_cast<int>(state.range(0));
    const bool writerAlone = state.range(1) == 1;
    std::vector<int> writerCpus, readerCpus;
    if (writerAlone) {
        readerCpus = Processors();
        if (readerCpus.size() < 2) {
            state.SkipWithError("one processor: the writer cannot have one of its own");
            return;
        }
        writerCpus = {readerCpus.front()};
        readerCpus.erase(readerCpus.begin());
    }
    for (auto _ : state) {
        TempDir dir;
        MakeSharedIndex(dir.Dir());
        int go[2];
        Check(pipe(go) == 0, "pipe");
        const auto until = Clock::now() + std::chrono::milliseconds(200) +
                           std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(kStationSeconds));
        std::vector<int> results;
        for (int i = 0; i < readers; ++i)
            results.push_back(Station(go[0], [&, i] {
                RunOn(readerCpus);
                return Reader(dir.Dir(), until, 1000u + static_cast<unsigned>(i));
            }));
        const int writer = Station(go[0], [&] {
            RunOn(writerCpus);
            return Writer(dir.Dir(), until);
        });
        const std::string bytes(static_cast<std::size_t>(readers) + 1, 'g');
        Check(write(go[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "go");
        StationResult read;
        for (int from : results) {
            const StationResult r = Collect(from);
            read.commands += r.commands;
            read.failed += r.failed;
            read.underLock += r.underLock;
        }
        const StationResult written = Collect(writer);
        while (wait(nullptr) > 0) {
        }
        close(go[0]);
        close(go[1]);
        // The time each station had: from the go to the end, near enough the
        // three seconds (the 200 ms before the go are the start-up's).
        const double perSecond = static_cast<double>(read.commands) / kStationSeconds;
        if (readers == 1) oneReaderPerSecond = perSecond;
        state.SetIterationTime(kStationSeconds);
        state.counters["reads_per_s"] = perSecond;
        state.counters["writer_longest_ms"] = written.longest * 1e3;
        const std::string placed =
            writerAlone ? " (the writer alone on processor " + std::to_string(writerCpus[0]) +
                              ", the readers on " + std::to_string(readerCpus.size()) + " others)"
                        : "";
        std::fprintf(
            stderr,
            "%d readers and 1 writer%s: %.0f reads/s in total (%.0f a reader), %.2f x one "
            "reader alone; %ld reads failed, %ld took the index lock; writer %.0f inserts and "
            "deletes/s, %ld failed, its longest command %.2f ms, %ld of %ld longer than one "
            "batch (2 ms)\n",
            readers, placed.c_str(), perSecond, perSecond / readers,
            oneReaderPerSecond > 0 ? perSecond / oneReaderPerSecond : 0.0, read.failed,
            read.underLock, static_cast<double>(written.commands) / kStationSeconds, written.failed,
            written.longest * 1e3, written.overBatch, written.commands);
        if (readers == 16 && oneReaderPerSecond > 0) {
            const double times = perSecond / oneReaderPerSecond;
            std::fprintf(stderr,
                         "  wanted: at least 4 x one reader (%s), the writer's longest command "
                         "within one batch, 2 ms (%s)\n",
                         times >= 4 ? "ok" : "TOO FEW",
                         written.longest <= kBatchSeconds ? "ok" : "TOO LONG");
        }
    }
}
BENCHMARK(BM_ReadersAndWriter)
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({16, 0})
    ->Args({16, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
