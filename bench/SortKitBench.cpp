// The sort kit over 65,535 customer records of 248 bytes (three keys, four
// conditions), in one run beside:
//  - SQLite selecting and ordering the same records from a database file
//    that holds the whole 248-byte records (conditions and keys taken out of
//    the record bytes, as the kit takes them);
//  - the floor of a sort of this file: the file read from the page cache
//    into a reused buffer, plus the kept records' keys, already in memory,
//    sorted by std::sort comparing whole keys. The kit does both and more
//    (conditions, key copies, the result file), but its own sort splits the
//    rows on 8 key bytes at a time and is faster than that comparison sort,
//    so its ratio to the floor can fall below 1.
// Prints the ratios and the peak memory of a fresh process running the
// sort, against the data file's size + 4 MB.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/BlockFile.h"
#include "platform/DosFileSystem.h"
#include "sortkit/SortKit.h"

namespace {

using namespace std::string_literals;
using kw::platform::BlockFile;

constexpr int kRecords = 65535;
constexpr int kLength = 248;
const char* const kChildVariable = "KW_SORTKIT_BENCH_CHILD";

// The 4-byte number form of a non-negative amount in cents.
std::string NumberForm(long cents) {
    if (cents == 0) return "\0\0\0\0"s;
    std::string digits = std::to_string(cents);
    int exponent = static_cast<int>(digits.size()) - 2;
    digits.resize(6, '0');
    std::string out(1, static_cast<char>(0x40 + exponent));
    for (int i = 0; i < 6; i += 2) {
        out += static_cast<char>((digits[i] - '0') << 4 | (digits[i + 1] - '0'));
    }
    return out;
}

const std::string kValue500 = NumberForm(50000);

std::string Command(const std::string& output) {
    return "7\\1\\0\\0\\F:CUST.DAT\\" + output +
           "\\0\\248\\N\\N\\0"
           "\\102\\15\\A\\A\\12\\45\\A\\A\\2\\10\\A\\A\\0"
           "\\N\\R\\1\\1\\A\\E\\O\\R\\134\\2\\A\\E\\A \\R\\187\\4\\H\\G\\" +
           kValue500 + "\\R\\138\\2\\A\\L\\ 5";
}

bool Kept(const char* r) {
    return r[0] == 'O' && std::memcmp(r + 133, "A ", 2) == 0 &&
           std::memcmp(r + 186, kValue500.data(), 4) > 0 && std::memcmp(r + 137, " 5", 2) < 0;
}

void Put(std::string& record, int position, const std::string& text, int width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    record.replace(position - 1, width, field);
}

// Writes the customer file, streaming, and returns its directory.
std::filesystem::path MakeData() {
    static const char* last[] = {"SMITH",   "JOHNSON", "WILLIAMS", "BROWN",     "JONES",
                                 "GARCIA",  "MILLER",  "DAVIS",    "RODRIGUEZ", "MARTINEZ",
                                 "O'BRIEN", "NGUYEN",  "CLARK",    "LEWIS",     "WALKER",
                                 "HALL",    "ALLEN",   "YOUNG",    "KING"};
    static const char* first[] = {"JOHN", "MARY", "PAT", "LINDA", "JAMES", "ANNA", "PAUL", "SUE"};
    static const char* city[] = {"BOSTON", "BOSWELL",   "NEWTON",    "CAMBRIDGE", "QUINCY", "SALEM",
                                 "LOWELL", "WORCESTER", "BROOKLINE", "MEDFORD",   "MALDEN"};
    auto dir =
        std::filesystem::temp_directory_path() / ("kw_sortbench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto file = BlockFile::Open((dir / "CUST.DAT").string(), BlockFile::Mode::Create);
    if (!file) std::abort();
    std::mt19937 rng(1995);
    std::string chunk;
    for (int n = 0; n < kRecords; ++n) {
        std::string r(kLength, ' ');
        Put(r, 1, rng() % 20 == 0 ? "D" : "O", 1);
        Put(r, 2, "617" + std::to_string(1000000 + rng() % 9000000), 10);
        Put(r, 12, last[rng() % std::size(last)], 30);
        Put(r, 42, first[rng() % std::size(first)], 15);
        Put(r, 102, city[rng() % std::size(city)], 15);
        Put(r, 119, std::to_string(2100 + rng() % 80), 9);
        Put(r, 134, rng() % 5 == 0 ? "C" : "A", 2);
        Put(r, 138, std::string(" ") + char('1' + rng() % 9), 2);
        for (int p = 183; p <= 239; p += 4) r.replace(p - 1, 4, NumberForm(rng() % 1000000));
        chunk += r;
        if (chunk.size() >= 1 << 20 || n + 1 == kRecords) {
            if (!file->WriteAt(static_cast<std::uint64_t>(n + 1) * kLength - chunk.size(), chunk)) {
                std::abort();
            }
            chunk.clear();
        }
    }
    return dir;
}

kw::platform::DosFileSystem Drives(const std::filesystem::path& dir) {
    return kw::platform::DosFileSystem({{'F', dir.string()}}, dir.string());
}

std::vector<unsigned> ReadResult(const std::filesystem::path& path) {
    auto file = BlockFile::Open(path.string(), BlockFile::Mode::ReadOnly);
    std::string bytes(*file->Size(), '\0');
    file->ReadAt(0, bytes.data(), bytes.size());
    std::vector<unsigned> out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out.push_back(static_cast<unsigned char>(bytes[i]) |
                      static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return out;
}

std::vector<unsigned> RunSortKit(const std::filesystem::path& dir) {
    auto fs = Drives(dir);
    int error = -1;
    unsigned count = 0;
    kw::sortkit::SortKit(fs, Command("F:TSC1.1"), error, count);
    if (error != 0) {
        std::fprintf(stderr, "sort kit error %d\n", error);
        std::abort();
    }
    return ReadResult(dir / "TSC1.1");
}

// The expected result, worked out plainly: every record read, the kept
// ones ordered by city, name and code, then file order.
std::vector<unsigned> ExpectedOrder(const std::filesystem::path& dir) {
    auto file = BlockFile::Open((dir / "CUST.DAT").string(), BlockFile::Mode::ReadOnly);
    std::string data(*file->Size(), '\0');
    file->ReadAt(0, data.data(), data.size());
    std::vector<unsigned> kept;
    for (unsigned n = 0; n < data.size() / kLength; ++n) {
        if (Kept(&data[n * kLength])) kept.push_back(n);
    }
    auto key = [&](unsigned n, int pos) { return data.data() + n * kLength + pos - 1; };
    std::stable_sort(kept.begin(), kept.end(), [&](unsigned a, unsigned b) {
        if (int c = std::memcmp(key(a, 102), key(b, 102), 15)) return c < 0;
        if (int c = std::memcmp(key(a, 12), key(b, 12), 45)) return c < 0;
        return std::memcmp(key(a, 2), key(b, 2), 10) < 0;
    });
    for (unsigned& n : kept) ++n;
    return kept;
}

// The two parts of the floor.
class Floor {
  public:
    explicit Floor(const std::filesystem::path& dir) : path_((dir / "CUST.DAT").string()) {
        // The kept records' keys (city, name, code), one row each, in file order.
        auto file = BlockFile::Open(path_, BlockFile::Mode::ReadOnly);
        std::string record(kLength, '\0');
        for (int n = 0; n < kRecords; ++n) {
            file->ReadAt(static_cast<std::uint64_t>(n) * kLength, record.data(), kLength);
            if (!Kept(record.data())) continue;
            rows_.append(record, 101, 15).append(record, 11, 45).append(record, 1, 10);
        }
    }

    // The whole file read from the page cache, in pieces of 256 KiB, into one
    // buffer used again for each piece.
    std::size_t ReadFile() const {
        auto file = BlockFile::Open(path_, BlockFile::Mode::ReadOnly);
        std::vector<std::uint8_t> buffer(256 * 1024);
        std::size_t total = 0;
        for (;;) {
            auto got = file->ReadAt(total, buffer.data(), buffer.size());
            if (!got || *got == 0) break;
            total += *got;
            benchmark::DoNotOptimize(buffer.data());
        }
        return total;
    }

    // The kept keys sorted: the row numbers ordered by their key bytes.
    std::vector<std::uint32_t> SortKeys() const {
        std::vector<std::uint32_t> order(rows_.size() / kRow);
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
            int c = std::memcmp(rows_.data() + std::size_t{a} * kRow,
                                rows_.data() + std::size_t{b} * kRow, kRow);
            return c != 0 ? c < 0 : a < b;
        });
        return order;
    }

  private:
    static constexpr std::size_t kRow = 15 + 45 + 10;
    std::string path_;
    std::string rows_;
};

// The same records in an SQLite database file, each whole as a blob; the
// query compares and orders slices of the record bytes, as the kit does.
class SqliteCopy {
  public:
    explicit SqliteCopy(const std::filesystem::path& dir) {
        const std::string path = (dir / "cust.db").string();
        std::filesystem::remove(path);
        sqlite3_open(path.c_str(), &db_);
        Exec("PRAGMA synchronous=OFF");
        Exec("CREATE TABLE c(recno INTEGER PRIMARY KEY, rec BLOB)");
        Exec("BEGIN");
        auto file = BlockFile::Open((dir / "CUST.DAT").string(), BlockFile::Mode::ReadOnly);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db_, "INSERT INTO c VALUES(?,?)", -1, &insert, nullptr);
        std::string r(kLength, '\0');
        for (int n = 1; n <= kRecords; ++n) {
            file->ReadAt(static_cast<std::uint64_t>(n - 1) * kLength, r.data(), kLength);
            sqlite3_bind_int(insert, 1, n);
            sqlite3_bind_blob(insert, 2, r.data(), kLength, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
        sqlite3_prepare_v2(db_,
                           "SELECT recno FROM c WHERE substr(rec, 1, 1) = x'4F' "
                           "AND substr(rec, 134, 2) = x'4120' AND substr(rec, 187, 4) > ?1 "
                           "AND substr(rec, 138, 2) < x'2035' "
                           "ORDER BY substr(rec, 102, 15), substr(rec, 12, 45), "
                           "substr(rec, 2, 10), recno",
                           -1, &query_, nullptr);
    }
    ~SqliteCopy() {
        sqlite3_finalize(query_);
        sqlite3_close(db_);
    }

    std::vector<unsigned> Select() {
        std::vector<unsigned> out;
        sqlite3_reset(query_);
        sqlite3_bind_blob(query_, 1, kValue500.data(), 4, SQLITE_STATIC);
        while (sqlite3_step(query_) == SQLITE_ROW) {
            out.push_back(static_cast<unsigned>(sqlite3_column_int(query_, 0)));
        }
        return out;
    }

  private:
    void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* query_ = nullptr;
};

template <typename F>
double Seconds(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A fresh process (this program started again) runs the sort once; its peak
// resident size in kilobytes, as the kernel accounts it.
long PeakKilobytesOfSort(const std::filesystem::path& dir) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv(kChildVariable, dir.c_str(), 1);
        execl("/proc/self/exe", "kwbench", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

// In the started-again process: sort and end before the benchmark runner starts.
const bool kChild = [] {
    if (const char* dir = std::getenv(kChildVariable)) {
        RunSortKit(dir);
        _exit(0);
    }
    return false;
}();

void SortKitAgainstSqlite(benchmark::State& state) {
    const std::filesystem::path dir = MakeData();
    const long peakKb = PeakKilobytesOfSort(dir);
    const double limitKb =
        (std::filesystem::file_size(dir / "CUST.DAT") + 4.0 * 1024 * 1024) / 1024;

    SqliteCopy sqlite(dir);
    const Floor floor(dir);
    const std::vector<unsigned> expected = ExpectedOrder(dir);
    if (RunSortKit(dir) != expected || sqlite.Select() != expected ||
        floor.SortKeys().size() != expected.size()) {
        state.SkipWithError("the selections differ");
        return;
    }

    double kit = 1e9, sql = 1e9, read = 1e9, sort = 1e9;  // best of the iterations
    for (auto _ : state) {
        kit = std::min(kit, Seconds([&] { benchmark::DoNotOptimize(RunSortKit(dir)); }));
        sql = std::min(sql, Seconds([&] { benchmark::DoNotOptimize(sqlite.Select()); }));
        read = std::min(read, Seconds([&] { benchmark::DoNotOptimize(floor.ReadFile()); }));
        sort = std::min(sort, Seconds([&] { benchmark::DoNotOptimize(floor.SortKeys()); }));
    }
    const double floorTime = read + sort;
    state.counters["kept"] = static_cast<double>(expected.size());
    state.counters["sortkit_ms"] = kit * 1e3;
    state.counters["sqlite_ms"] = sql * 1e3;
    state.counters["floor_ms"] = floorTime * 1e3;
    state.counters["sqlite_over_kit"] = sql / kit;
    state.counters["kit_over_floor"] = kit / floorTime;
    state.counters["peak_MB"] = peakKb / 1024.0;
    state.counters["limit_MB"] = limitKb / 1024.0;
    std::printf("\nSort kit over %d records of %d bytes, %zu kept:\n", kRecords, kLength,
                expected.size());
    std::printf("  sort kit %.2f ms; SQLite on a database file of the whole records %.2f ms\n",
                kit * 1e3, sql * 1e3);
    std::printf(
        "  floor %.2f ms = file read from the page cache %.2f ms + kept keys sorted %.2f ms\n",
        floorTime * 1e3, read * 1e3, sort * 1e3);
    std::printf("  SQLite / sort kit = %.2f (wanted at least 3)  %s\n", sql / kit,
                sql / kit >= 3 ? "ok" : "TOO SLOW");
    std::printf("  sort kit / floor = %.2f (wanted at most 1.3)  %s\n", kit / floorTime,
                kit / floorTime <= 1.3 ? "ok" : "TOO SLOW");
    std::printf("  peak memory of a process running the sort %.1f MB, limit %.1f MB  %s\n\n",
                peakKb / 1024.0, limitKb / 1024.0, peakKb >= 0 && peakKb < limitKb ? "ok" : "OVER");
    std::filesystem::remove_all(dir);
}
BENCHMARK(SortKitAgainstSqlite)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
