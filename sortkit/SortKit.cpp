#include "sortkit/SortKit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/BlockFile.h"

namespace kw::sortkit {
namespace {

using platform::BlockFile;

constexpr std::size_t kReadChunkBytes = 256 * 1024;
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

// The order of a field against a condition's value: text byte by byte,
// numbers by value.
int CompareField(const std::uint8_t* field, const SortCondition& c, std::size_t n) {
    if (c.Type != 'H') return std::memcmp(field, c.Value.data(), n);
    std::vector<std::uint8_t> a(n), b(n);
    NumberOrderBytes(field, n, a.data());
    NumberOrderBytes(reinterpret_cast<const std::uint8_t*>(c.Value.data()), n, b.data());
    return std::memcmp(a.data(), b.data(), n);
}

bool Passes(const std::uint8_t* record, const std::vector<SortCondition>& conditions) {
    for (const SortCondition& c : conditions) {
        // Only as many bytes as the value has: a shorter value matches as a prefix.
        std::size_t n = std::min<std::size_t>(c.Length, c.Value.size());
        int order = CompareField(record + c.Position - 1, c, n);
        bool holds = c.Comparison == 'E' ? order == 0 : c.Comparison == 'G' ? order > 0 : order < 0;
        if (!holds) return false;
    }
    return true;
}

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

    void Reserve(std::size_t rows) {
        bytes_.reserve(rows * width_);
        recordNos_.reserve(rows);
    }

    std::size_t Count() const { return recordNos_.size(); }

    void Add(const std::uint8_t* record, std::uint16_t recordNo) {
        std::size_t at = bytes_.size();
        bytes_.resize(at + width_);
        if (concatenated_) {
            for (const Field& f : fields_) {
                if (f.number) {
                    NumberOrderBytes(record + f.recordOffset, static_cast<std::size_t>(f.length),
                                     &bytes_[at + f.rowOffset]);
                } else {
                    std::memcpy(&bytes_[at + f.rowOffset], record + f.recordOffset, f.length);
                }
            }
        } else if (width_ > 0) {
            std::memcpy(&bytes_[at], record + spanStart_, width_);
        }
        recordNos_.push_back(recordNo);
    }

    // The record numbers in key order; equal keys keep their file order.
    std::vector<std::uint32_t> Order() const {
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

    int Compare(std::uint32_t a, std::uint32_t b) const {
        const std::uint8_t* ra = bytes_.data() + std::size_t(a) * width_;
        const std::uint8_t* rb = bytes_.data() + std::size_t(b) * width_;
        if (concatenated_) return width_ == 0 ? 0 : std::memcmp(ra, rb, width_);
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
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint16_t> recordNos_;
};

// Reads the record file once and keeps the rows of the records that pass.
SortKitError SelectRecords(const BlockFile& input, const SortCommand& command, KeyRows& rows) {
    auto size = input.Size();
    if (!size) return kSortReadError;
    const std::size_t length = command.RecordLength;
    const std::uint64_t records = *size / length;  // a partial last record is not a record
    rows.Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(records, kMaxResults)));

    const std::size_t perChunk = std::max<std::size_t>(1, kReadChunkBytes / length);
    std::vector<std::uint8_t> chunk(perChunk * length);
    for (std::uint64_t first = 0; first < records; first += perChunk) {
        std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(perChunk, records - first));
        auto got = input.ReadAt(first * length, chunk.data(), want * length);
        if (!got) return kSortReadError;
        std::size_t whole = *got / length;  // the file may have shrunk meanwhile
        for (std::size_t i = 0; i < whole; ++i) {
            const std::uint8_t* record = chunk.data() + i * length;
            if (!Passes(record, command.Conditions)) continue;
            std::uint64_t recordNo = first + i + 1;
            if (rows.Count() == kMaxResults) return kSortTooManyResults;
            if (recordNo > 65535) return kSortRecordBeyondLimit;
            rows.Add(record, static_cast<std::uint16_t>(recordNo));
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
    auto output = BlockFile::Open(path, BlockFile::Mode::Create);
    if (!output) return kSortWriteError;
    if (!bytes.empty() && !output->WriteAt(0, bytes)) return kSortWriteError;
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
