#include "sortkit/SortKit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/BlockFile.h"

namespace kw::sortkit {
namespace {

using platform::BlockFile;

constexpr std::size_t kReadChunkBytes = 128 * 1024;
constexpr std::size_t kMaxResults = 65535;

// A field of type "H" holds a number in the record form of the business's
// numbers: a first byte with the sign in bit 7 and the exponent below it,
// then the digits. Rewritten so that byte order is value order, negatives
// included: a non-negative number gets its sign bit set, a negative one has
// every bit turned over (the larger its magnitude, the smaller the bytes).
void NumberOrderBytes(const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
    if (n == 0) return;
    const bool negative = (in[0] & 0x80) != 0;
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = negative ? static_cast<std::uint8_t>(~in[i]) : in[i];
    }
    if (!negative) out[0] = static_cast<std::uint8_t>(in[0] | 0x80);
}

// The include conditions, ready to test every record: each compares the
// first min(field length, value length) bytes, so a shorter value matches as
// a prefix; text byte by byte, numbers by value. The fields are a few bytes
// long: the bytes are compared in line, which costs less than a call per
// field and record.
class Conditions {
  public:
    explicit Conditions(const std::vector<SortCondition>& conditions) {
        for (const SortCondition& c : conditions) {
            Test t;
            t.offset = static_cast<std::size_t>(c.Position - 1);
            t.length = std::min<std::size_t>(c.Length, c.Value.size());
            t.wanted = c.Comparison == 'E' ? 0 : c.Comparison == 'G' ? 1 : -1;
            t.number = c.Type == 'H';
            const auto* value = reinterpret_cast<const std::uint8_t*>(c.Value.data());
            t.value.assign(value, value + t.length);
            if (t.number) NumberOrderBytes(value, t.length, t.value.data());
            tests_.push_back(std::move(t));
        }
    }

    bool Pass(const std::uint8_t* record) const {
        for (const Test& t : tests_)
            if (Order(record + t.offset, t) != t.wanted) return false;
        return true;
    }

  private:
    struct Test {
        std::size_t offset = 0;
        std::size_t length = 0;
        std::vector<std::uint8_t> value;  // the value's bytes, numbers in value order
        int wanted = 0;                   // the order that holds: 0 equal, 1 greater, -1 less
        bool number = false;              // type "H"
    };

    // The field's order against the test's value.
    static int Order(const std::uint8_t* field, const Test& t) {
        if (!t.number) return Compare(field, t.value.data(), t.length);
        std::array<std::uint8_t, kSortMaxValueLength> ordered;
        NumberOrderBytes(field, t.length, ordered.data());
        return Compare(ordered.data(), t.value.data(), t.length);
    }

    // memcmp's order (-1, 0 or 1): the first differing byte, compared unsigned.
    static int Compare(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        return 0;
    }

    std::vector<Test> tests_;
};

// The key bytes of the kept records, one fixed-width row each. A row is the
// keys one after another, or the record span that covers them all when that
// is shorter (keys that overlap or repeat).
class KeyRows {
  public:
    explicit KeyRows(const std::vector<SortKey>& keys) {
        int total = 0;
        int first = 0, last = 0;
        for (const SortKey& k : keys) {
            total += k.Length;
            first = first == 0 ? k.Position : std::min(first, k.Position);
            last = std::max(last, k.Position + k.Length - 1);
        }
        int span = keys.empty() ? 0 : last - first + 1;
        bool numbers = false;
        for (const SortKey& k : keys) numbers = numbers || k.Type == 'H';
        // Number keys are held rewritten into value order, so each key gets
        // its own bytes in the row.
        concatenated_ = total <= span || numbers;
        width_ = concatenated_ ? total : span;
        spanStart_ = first - 1;
        int offset = 0;
        for (const SortKey& k : keys) {
            fields_.push_back({k.Position - 1, concatenated_ ? offset : k.Position - first,
                               k.Length, k.Type == 'H'});
            offset += k.Length;
        }
    }

    // Room for at most rows rows; Add takes no more.
    void Reserve(std::size_t rows) {
        bytes_.reset(new std::uint8_t[rows * width_]);  // written before it is read
        capacity_ = rows;
        recordNos_.reserve(rows);
    }

    std::size_t Count() const { return recordNos_.size(); }

    // Copies the keys of a record into the next row; false when the rows are full.
    bool Add(const std::uint8_t* record, std::uint16_t recordNo) {
        if (Count() == capacity_) return false;
        std::uint8_t* row = bytes_.get() + Count() * width_;
        if (concatenated_) {
            for (const Field& f : fields_) {
                if (f.number)
                    NumberOrderBytes(record + f.recordOffset, static_cast<std::size_t>(f.length),
                                     row + f.rowOffset);
                else
                    std::memcpy(row + f.rowOffset, record + f.recordOffset, f.length);
            }
        } else if (width_ > 0) {
            std::memcpy(row, record + spanStart_, width_);
        }
        recordNos_.push_back(recordNo);
        return true;
    }

    // The record numbers in key order; equal keys keep their file order.
    std::vector<std::uint32_t> Order() const {
        if (concatenated_) return OrderWholeRows();
        std::vector<std::uint32_t> order(Count());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
            int c = Compare(a, b);
            return c != 0 ? c < 0 : a < b;
        });
        return order;
    }

    std::uint16_t RecordNo(std::uint32_t row) const { return recordNos_[row]; }

  private:
    struct Field {
        int recordOffset;
        int rowOffset;
        int length;
        bool number;  // type "H": held in value order
    };

    // Whole rows compared as bytes (the common case), by a three-way
    // quicksort on 8 bytes of the row at a time: rows that share leading
    // keys (the same city, say) are split on their next 8 bytes without the
    // shared ones being compared again.
    std::vector<std::uint32_t> OrderWholeRows() const {
        std::vector<std::uint32_t> order(Count());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        SortFrom(order.data(), order.size(), 0, 2 * std::bit_width(order.size()));
        return order;
    }

    // Bytes from..from+7 of a row as an integer, the first byte most
    // significant; bytes beyond the row's width count as zero.
    std::uint64_t Chunk(std::uint32_t row, std::size_t from) const {
        const std::uint8_t* r = bytes_.get() + std::size_t{row} * width_;
        std::uint64_t v = 0;
        if (from + 8 <= width_) {
            std::memcpy(&v, r + from, 8);
            return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
        }
        for (std::size_t i = from; i < from + 8; ++i) v = v << 8 | (i < width_ ? r[i] : 0);
        return v;
    }

    // Orders rows whose bytes before `depth` are all equal. Past `splits`
    // levels of poor pivots the rest goes to std::sort, which bounds both the
    // time and the depth of the recursion.
    void SortFrom(std::uint32_t* rows, std::size_t n, std::size_t depth, int splits) const {
        constexpr std::size_t kSmall = 16;
        while (n > 1) {
            if (depth >= width_) {
                std::sort(rows, rows + n);  // equal keys keep their file order
                return;
            }
            if (n <= kSmall || splits-- == 0) {
                SortSmall(rows, n, depth);
                return;
            }
            // The pivot: the middle of three chunks.
            const std::uint64_t a = Chunk(rows[0], depth), b = Chunk(rows[n / 2], depth),
                                c = Chunk(rows[n - 1], depth);
            const std::uint64_t pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
            // Three parts: [0, less) below, [less, more) equal, [more, n) above.
            std::size_t less = 0, i = 0, more = n;
            while (i < more) {
                const std::uint64_t v = Chunk(rows[i], depth);
                if (v < pivot) {
                    std::swap(rows[less++], rows[i++]);
                } else if (v > pivot) {
                    std::swap(rows[i], rows[--more]);
                } else {
                    ++i;
                }
            }
            SortFrom(rows, less, depth, splits);
            SortFrom(rows + more, n - more, depth, splits);
            // The equal part goes on with the next 8 bytes.
            rows += less;
            n = more - less;
            depth += 8;
        }
    }

    // Rows compared whole from `depth` on, then by file order.
    void SortSmall(std::uint32_t* rows, std::size_t n, std::size_t depth) const {
        const std::uint8_t* base = bytes_.get();
        const std::size_t width = width_;
        std::sort(rows, rows + n, [base, width, depth](std::uint32_t a, std::uint32_t b) {
            const int c = std::memcmp(base + std::size_t{a} * width + depth,
                                      base + std::size_t{b} * width + depth, width - depth);
            return c != 0 ? c < 0 : a < b;
        });
    }

    // Rows that cover a record span: the keys compared one by one.
    int Compare(std::uint32_t a, std::uint32_t b) const {
        const std::uint8_t* ra = bytes_.get() + std::size_t(a) * width_;
        const std::uint8_t* rb = bytes_.get() + std::size_t(b) * width_;
        for (const Field& f : fields_) {
            int c = std::memcmp(ra + f.rowOffset, rb + f.rowOffset, f.length);
            if (c != 0) return c;
        }
        return 0;
    }

    std::vector<Field> fields_;
    bool concatenated_ = true;
    std::size_t width_ = 0;
    int spanStart_ = 0;
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t capacity_ = 0;
    std::vector<std::uint16_t> recordNos_;
};

// Reads the record file once and keeps the rows of the records that pass.
SortKitError SelectRecords(const BlockFile& input, const SortCommand& command, KeyRows& rows) {
    auto size = input.Size();
    if (!size) return kSortReadError;
    const std::size_t length = command.RecordLength;
    const std::uint64_t records = *size / length;  // a partial last record is not a record
    rows.Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(records, kMaxResults)));

    const Conditions conditions(command.Conditions);
    const std::size_t perChunk = std::max<std::size_t>(1, kReadChunkBytes / length);
    // Filled by each read: not cleared first.
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[perChunk * length]);
    for (std::uint64_t first = 0; first < records; first += perChunk) {
        std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(perChunk, records - first));
        auto got = input.ReadAt(first * length, chunk.get(), want * length);
        if (!got) return kSortReadError;
        std::size_t whole = *got / length;  // the file may have shrunk meanwhile
        for (std::size_t i = 0; i < whole; ++i) {
            const std::uint8_t* record = chunk.get() + i * length;
            if (!conditions.Pass(record)) continue;
            std::uint64_t recordNo = first + i + 1;
            if (rows.Count() == kMaxResults) return kSortTooManyResults;
            if (recordNo > 65535) return kSortRecordBeyondLimit;
            // Never more rows than the records the file held when it was measured.
            if (!rows.Add(record, static_cast<std::uint16_t>(recordNo))) return kSortTooManyResults;
        }
        if (whole < want) break;
    }
    return kSortOk;
}

// The records of the command's input that pass its conditions, read once
// and put in key order.
SortKitError SortedRecordNumbers(const platform::DosFileSystem& fs, const SortCommand& command,
                                 std::vector<std::uint16_t>& recordNos) {
    recordNos.clear();
    if (!fs.Exists(command.InputFile)) return kSortInputMissing;
    KeyRows rows(command.Keys);
    {
        auto input = BlockFile::Open(fs.Resolve(command.InputFile), BlockFile::Mode::ReadOnly);
        if (!input) return kSortReadError;
        if (SortKitError error = SelectRecords(*input, command, rows); error != kSortOk)
            return error;
    }
    recordNos.reserve(rows.Count());
    for (std::uint32_t row : rows.Order()) recordNos.push_back(rows.RecordNo(row));
    return kSortOk;
}

SortKitError WriteResult(const std::string& path, const std::vector<std::uint16_t>& recordNos) {
    std::string bytes(recordNos.size() * 2, '\0');
    for (std::size_t i = 0; i < recordNos.size(); ++i) {
        const std::uint16_t n = recordNos[i];
        bytes[2 * i] = static_cast<char>(n & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(n >> 8);
    }
    // The file of an earlier run is written over and then cut to its new
    // length, which costs the file system less than emptying it first.
    // A work file of the installation: a link planted in its place is refused.
    if (platform::IsSymbolicLink(path)) return kSortWriteError;
    auto output = BlockFile::Open(path, BlockFile::Mode::ReadWrite, platform::Links::Refuse);
    if (!output) output = BlockFile::Open(path, BlockFile::Mode::Create, platform::Links::Refuse);
    if (!output) return kSortWriteError;
    if (!bytes.empty() && !output->WriteAt(0, bytes)) return kSortWriteError;
    if (!output->Truncate(bytes.size())) return kSortWriteError;
    return kSortOk;
}

bool SamePath(const std::string& a, const std::string& b) {
    return std::filesystem::path(a).lexically_normal() ==
           std::filesystem::path(b).lexically_normal();
}

}  // namespace

void SortKit(const platform::DosFileSystem& fs, const std::string& command, int& error,
             unsigned& count) {
    count = 0;
    SortCommand parsed;
    error = ParseSortCommand(command, parsed);
    if (error != kSortOk) return;
    if (!fs.Exists(parsed.InputFile)) {
        error = kSortInputMissing;
        return;
    }
    std::string inputPath = fs.Resolve(parsed.InputFile);
    std::string outputPath = fs.Resolve(parsed.OutputFile);
    if (SamePath(inputPath, outputPath)) {
        error = kSortOutputIsInput;
        return;
    }
    std::vector<std::uint16_t> recordNos;
    error = SortedRecordNumbers(fs, parsed, recordNos);
    if (error != kSortOk) return;
    error = WriteResult(outputPath, recordNos);
    if (error == kSortOk) count = static_cast<unsigned>(recordNos.size());
}

int SortRecordNumbers(const platform::DosFileSystem& fs, const std::string& command,
                      std::vector<std::uint16_t>& recordNos) {
    recordNos.clear();
    SortCommand parsed;
    if (SortKitError error = ParseSortCommand(command, parsed); error != kSortOk) return error;
    return SortedRecordNumbers(fs, parsed, recordNos);
}

}  // namespace kw::sortkit
