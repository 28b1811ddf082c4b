// The sort kit over 65,535 customer records of 248 bytes (three keys, four
// conditions), against SQLite selecting and ordering the same rows from the
// same data in the same run, and against the floor of reading the whole file
// and sorting the kept keys in memory. Prints the ratios and the peak memory
// of a fresh process running the sort, against the data file's size + 4 MB.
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

// The floor: the whole file read at once, the kept records' keys sorted.
std::vector<unsigned> ReadAndSortInMemory(const std::filesystem::path& dir) {
    auto file = BlockFile::Open((dir / "CUST.DAT").string(), BlockFile::Mode::ReadOnly);
    std::string data(*file->Size(), '\0');
    file->ReadAt(0, data.data(), data.size());
    std::vector<unsigned> kept;
    for (unsigned n = 0; n < data.size() / kLength; ++n) {
        if (Kept(&data[n * kLength])) kept.push_back(n);
    }
    auto key = [&](unsigned n, int pos) { return data.data() + n * kLength + pos - 1; };
    std::sort(kept.begin(), kept.end(), [&](unsigned a, unsigned b) {
        if (int c = std::memcmp(key(a, 102), key(b, 102), 15)) return c < 0;
        if (int c = std::memcmp(key(a, 12), key(b, 12), 45)) return c < 0;
        if (int c = std::memcmp(key(a, 2), key(b, 2), 10)) return c < 0;
        return a < b;
    });
    for (unsigned& n : kept) ++n;
    return kept;
}

// The same data in SQLite (in memory, fields as blobs so they compare as bytes).
class SqliteCopy {
  public:
    explicit SqliteCopy(const std::filesystem::path& dir) {
        sqlite3_open(":memory:", &db_);
        Exec(
            "CREATE TABLE c(recno INTEGER PRIMARY KEY, status BLOB, code BLOB, name BLOB, "
            "city BLOB, type BLOB, cycle BLOB, ytd BLOB)");
        Exec("BEGIN");
        auto file = BlockFile::Open((dir / "CUST.DAT").string(), BlockFile::Mode::ReadOnly);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db_, "INSERT INTO c VALUES(?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
        std::string r(kLength, '\0');
        for (int n = 1; n <= kRecords; ++n) {
            file->ReadAt(static_cast<std::uint64_t>(n - 1) * kLength, r.data(), kLength);
            sqlite3_bind_int(insert, 1, n);
            const int fields[][2] = {{1, 1},   {2, 10},  {12, 45}, {102, 15},
                                     {134, 2}, {138, 2}, {187, 4}};
            for (int i = 0; i < 7; ++i) {
                sqlite3_bind_blob(insert, i + 2, r.data() + fields[i][0] - 1, fields[i][1],
                                  SQLITE_TRANSIENT);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
        sqlite3_prepare_v2(db_,
                           "SELECT recno FROM c WHERE status = x'4F' AND type = x'4120' "
                           "AND ytd > ?1 AND cycle < x'2035' ORDER BY city, name, code, recno",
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
    const std::vector<unsigned> expected = ReadAndSortInMemory(dir);
    if (RunSortKit(dir) != expected || sqlite.Select() != expected) {
        state.SkipWithError("the three selections differ");
        return;
    }

    double kit = 1e9, sql = 1e9, floor = 1e9;  // best of the iterations
    for (auto _ : state) {
        kit = std::min(kit, Seconds([&] { benchmark::DoNotOptimize(RunSortKit(dir)); }));
        sql = std::min(sql, Seconds([&] { benchmark::DoNotOptimize(sqlite.Select()); }));
        floor =
            std::min(floor, Seconds([&] { benchmark::DoNotOptimize(ReadAndSortInMemory(dir)); }));
    }
    state.counters["kept"] = static_cast<double>(expected.size());
    state.counters["sortkit_ms"] = kit * 1e3;
    state.counters["sqlite_ms"] = sql * 1e3;
    state.counters["inmemory_ms"] = floor * 1e3;
    state.counters["sqlite_over_kit"] = sql / kit;
    state.counters["kit_over_inmemory"] = kit / floor;
    state.counters["peak_MB"] = peakKb / 1024.0;
    state.counters["limit_MB"] = limitKb / 1024.0;
    std::printf("\nSort kit over %d records of %d bytes, %zu kept:\n", kRecords, kLength,
                expected.size());
    std::printf("  sort kit %.2f ms, SQLite %.2f ms, read and sort in memory %.2f ms\n", kit * 1e3,
                sql * 1e3, floor * 1e3);
    std::printf("  SQLite / sort kit = %.2f (wanted at least 3)  %s\n", sql / kit,
                sql / kit >= 3 ? "ok" : "TOO SLOW");
    std::printf("  sort kit / in memory = %.2f (wanted at most 3)  %s\n", kit / floor,
                kit / floor <= 3 ? "ok" : "TOO SLOW");
    std::printf("  peak memory of a process running the sort %.1f MB, limit %.1f MB  %s\n\n",
                peakKb / 1024.0, limitKb / 1024.0, peakKb >= 0 && peakKb < limitKb ? "ok" : "OVER");
    std::filesystem::remove_all(dir);
}
BENCHMARK(SortKitAgainstSqlite)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
