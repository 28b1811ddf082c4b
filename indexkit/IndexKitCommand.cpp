/*
 * Turns a command string into a filled IndexCommand without copying its text. The string is first
 * cut at each backslash, then the letter selects how many fields are needed and how each is read.
 * Numbers pass through one range-checked reader, and a key that may hold backslashes is taken from
 * the uncut text. Only the form is judged here; whether a file number is open or the keys suit the
 * index is not looked at.
 */
#include "indexkit/IndexKitCommand.h"

#include <cctype>

#include "indexkit/IndexKitFormat.h"

namespace kw::indexkit {
namespace {

// Gives one field more than there are separators, empty ones included. Empty text gives one empty
// field, so the letter's place f[0] exists for any input.
void SplitFields(std::string_view text, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t start = 0;
    while (true) {
        std::size_t sep = text.find('\\', start);
        if (sep == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return;
        }
        fields.push_back(text.substr(start, sep - start));
        start = sep + 1;
    }
}

// A decimal number from low to high.
bool ParseNumber(std::string_view field, std::uint64_t low, std::uint64_t high,
                 std::uint64_t& value) {
    // At most ten digits, leading zeros included, so the sum stays below 10^10 and cannot overflow
    // 64 bits.
    if (field.empty() || field.size() > 10) return false;
    std::uint64_t v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v < low || v > high) return false;
    value = v;
    return true;
}

// low and high must not be negative, since the casts would turn them into huge bounds.
bool ParseInt(std::string_view field, int low, int high, int& value) {
    std::uint64_t v = 0;
    if (!ParseNumber(field, static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(high), v))
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseFileNo(std::string_view field, int& value) { return ParseInt(field, 1, 20, value); }
bool ParseKeyNo(std::string_view field, int& value) { return ParseInt(field, 1, 255, value); }

// Record numbers travel as unsigned 16-bit values.
bool ParseRecord(std::string_view field, std::uint32_t low, std::uint32_t& value) {
    std::uint64_t v = 0;
    if (!ParseNumber(field, low, 0xFFFF, v)) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

// The fields from index `from` on, joined again: a key that holds "\".
std::string_view RestOf(std::string_view text, const std::vector<std::string_view>& fields,
                        std::size_t from) {
    // Each field is a view into text, so its start gives the offset. In G\1\2\a\b field 3 starts
    // at offset 6, and the result is a\b.
    std::size_t offset = static_cast<std::size_t>(fields[from].data() - text.data());
    return text.substr(offset);
}

void CopyKeys(const std::vector<std::string_view>& fields, std::size_t from,
              std::vector<std::string_view>& keys) {
    for (std::size_t i = from; i < fields.size(); ++i) keys.push_back(fields[i]);
}

}  // namespace

// On false the command may be partly filled, so its fields count only after true.
bool ParseIndexCommand(std::string_view text, IndexCommand& c) {
    // The lists are taken out before the reset and handed back afterwards, or their room would be
    // lost with the old object.
    std::vector<std::string_view> keys = std::move(c.keys);
    std::vector<std::string_view> f = std::move(c.fields);
    keys.clear();
    c = IndexCommand{};
    c.keys = std::move(keys);
    SplitFields(text, f);
    struct KeepFields {
        IndexCommand& c;
        std::vector<std::string_view>& f;
        // Runs on each return below, so the list's room is kept for malformed commands too.
        ~KeepFields() { c.fields = std::move(f); }
    } keep{c, f};
    if (f[0].size() != 1) return false;
    c.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0][0])));
    std::size_t n = f.size() - 1;  // fields after the letter
    switch (c.letter) {
        case 'Y':
            return n == 1 && ParseInt(f[1], 0, 4, c.mode);
        case 'O':
            // The field count is exact, so a path containing a backslash is refused.
            if (n != 2 || f[1].empty()) return false;
            c.path = f[1];
            return ParseFileNo(f[2], c.fileNo);
        case 'C': {
            if (n != 5 || f[1].empty()) return false;
            c.path = f[1];
            if (f[4].size() != 1) return false;
            c.keyType = static_cast<char>(std::toupper(static_cast<unsigned char>(f[4][0])));
            return ParseInt(f[2], 1, kMaxKeyLength, c.keyLength) &&
                   ParseInt(f[3], 1, kMaxKeyNumbers, c.keyNumbers) &&
                   (c.keyType == 'A' || c.keyType == 'I') && ParseFileNo(f[5], c.fileNo);
        }
        case 'K':
            return n == 1 && ParseFileNo(f[1], c.fileNo);
        case 'F':
            return n == 2 && ParseKeyNo(f[1], c.keyNo) && ParseFileNo(f[2], c.fileNo);
        case 'A':
            if (n < 4) return false;
            c.keys.push_back(RestOf(text, f, 4));
            return ParseKeyNo(f[1], c.keyNo) && ParseRecord(f[2], 0, c.recordNo) &&
                   ParseFileNo(f[3], c.fileNo);
        case 'G':
        case 'S':
            if (n < 3) return false;
            c.keys.push_back(RestOf(text, f, 3));
            return ParseKeyNo(f[1], c.keyNo) && ParseFileNo(f[2], c.fileNo);
        case 'I':
            if (n < 1) return false;
            // Copies nothing when no key is given. The number of keys is not compared with the
            // index here.
            CopyKeys(f, 2, c.keys);
            return ParseFileNo(f[1], c.fileNo);
        case 'D':
            if (n < 3) return false;
            // The flag must be a capital, while the command letter and key type are accepted in
            // either case.
            if (f[2] != "Y" && f[2] != "N") return false;
            c.pushFree = f[2] == "Y";
            CopyKeys(f, 4, c.keys);
            return ParseRecord(f[1], 1, c.recordNo) && ParseFileNo(f[3], c.fileNo);
        default:
            return false;
    }
}

}  // namespace kw::indexkit
