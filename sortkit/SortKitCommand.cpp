/*
 * Turns the command text into a SortCommand in a single pass from left to right, with no
 * backtracking. One reader holds the position in the text, and each check consumes the field it
 * tests, so the order of the calls is the grammar. A missing field comes back as an empty
 * optional, which the small check functions treat like a wrong one, so the parser needs no end
 * test before each read. The first failure ends the parse with its error code and leaves the
 * command partly filled.
 */
#include "sortkit/SortKitCommand.h"

#include <cctype>
#include <optional>

namespace kw::sortkit {
namespace {

// Walks the fields of a command text.
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // The next field up to a "\" or the end; none after the last field.
    std::optional<std::string_view> Next() {
        if (done_) return std::nullopt;
        std::size_t sep = text_.find('\\', pos_);
        if (sep == std::string_view::npos) {
            done_ = true;
            // The position stays at the start of this last field; done_ alone marks the text as
            // used up, which is why Remaining asks it first.
            return text_.substr(pos_);
        }
        std::string_view field = text_.substr(pos_, sep - pos_);
        pos_ = sep + 1;
        return field;
    }

    // The next field as exactly n raw bytes, which must be followed by a "\"
    // or the end of the text.
    std::optional<std::string_view> NextRaw(std::size_t n) {
        // The position never passes the end of the text, so the unsigned subtraction cannot wrap.
        if (done_ || text_.size() - pos_ < n) return std::nullopt;
        std::string_view field = text_.substr(pos_, n);
        pos_ += n;
        if (pos_ == text_.size()) {
            done_ = true;
        } else if (text_[pos_] == '\\') {
            ++pos_;
        } else {
            return std::nullopt;
        }
        return field;
    }

    // A text that ends in "\" is not at its end yet: one empty field is still to come.
    bool AtEnd() const { return done_; }
    std::size_t Remaining() const { return done_ ? 0 : text_.size() - pos_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    bool done_ = false;
};

// A decimal number of 1 to 5 digits within [low, high].
std::optional<int> Number(std::optional<std::string_view> field, int low, int high) {
    // Five digits reach 99999 at most, so the sum below cannot overflow an int.
    if (!field || field->empty() || field->size() > 5) return std::nullopt;
    int value = 0;
    for (char c : *field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

bool Is(std::optional<std::string_view> field, std::string_view expected) {
    return field && *field == expected;
}

bool IsTag(std::optional<std::string_view> field) {
    if (!field || field->empty()) return false;
    for (char c : *field) {
        // The cast matters for bytes above 127: isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool IsType(std::optional<std::string_view> field) { return Is(field, "A") || Is(field, "H"); }

// Position and length of a field that must lie inside the record.
bool FieldSpan(FieldReader& reader, std::optional<int> position, int recordLength, int& pos,
               int& length) {
    auto len = Number(reader.Next(), 1, recordLength);
    if (!position || !len || *position + *len - 1 > recordLength) return false;
    pos = *position;
    length = *len;
    return true;
}

}  // namespace

SortKitError ParseSortCommand(std::string_view text, SortCommand& command) {
    command = SortCommand{};
    FieldReader reader(text);

    if (!Is(reader.Next(), "7")) return kSortBadCommand;
    auto tag = reader.Next();
    if (!IsTag(tag)) return kSortBadCommand;
    command.Tag = std::string(*tag);
    // Work drive and memory limit: the kit needs neither, any number is accepted.
    if (!Number(reader.Next(), 0, 99999) || !Number(reader.Next(), 0, 99999)) {
        return kSortBadCommand;
    }
    auto input = reader.Next();
    auto output = reader.Next();
    if (!input || input->empty() || !output || output->empty()) return kSortBadCommand;
    command.InputFile = std::string(*input);
    command.OutputFile = std::string(*output);
    if (!Is(reader.Next(), "0")) return kSortBadCommand;
    auto recordLength = Number(reader.Next(), 1, 65535);
    if (!recordLength) return kSortBadCommand;
    command.RecordLength = *recordLength;
    if (!Is(reader.Next(), "N") || !Is(reader.Next(), "N") || !Is(reader.Next(), "0")) {
        return kSortBadCommand;
    }

    // Keys, up to ten; "0" ends a shorter list.
    std::optional<std::string_view> field = reader.Next();
    // The field after each key is read before the count is tested. After two keys it is the
    // closing "0", and the "N" is still to be read; after ten keys it must already be the "N".
    while (command.Keys.size() < kSortMaxKeys && !Is(field, "0")) {
        SortKey key;
        if (!FieldSpan(reader, Number(field, 1, command.RecordLength), command.RecordLength,
                       key.Position, key.Length)) {
            return kSortBadCommand;
        }
        auto order = reader.Next();
        auto type = reader.Next();
        if (!Is(order, "A") || !IsType(type)) return kSortBadCommand;
        key.Type = (*type)[0];
        command.Keys.push_back(key);
        field = reader.Next();
    }
    if (command.Keys.size() < kSortMaxKeys) field = reader.Next();  // past the "0"
    if (!Is(field, "N")) return kSortBadCommand;

    // Conditions, up to four; "0" ends a shorter list.
    std::size_t valuesTotal = 0;
    // Here the count is tested before reading, so after a fourth condition nothing more is
    // consumed and the text must end with its value.
    while (command.Conditions.size() < kSortMaxConditions) {
        field = reader.Next();
        if (Is(field, "0")) break;
        if (!Is(field, "R")) return kSortBadCommand;
        SortCondition condition;
        if (!FieldSpan(reader, Number(reader.Next(), 1, command.RecordLength), command.RecordLength,
                       condition.Position, condition.Length)) {
            return kSortBadCommand;
        }
        auto type = reader.Next();
        auto comparison = reader.Next();
        if (!IsType(type)) return kSortBadCommand;
        if (!Is(comparison, "E") && !Is(comparison, "G") && !Is(comparison, "L")) {
            return kSortBadCommand;
        }
        condition.Type = (*type)[0];
        condition.Comparison = (*comparison)[0];
        // Without this test NextRaw would fail on the absent bytes and the error would be
        // kSortBadCommand.
        if (condition.Type == 'H' && reader.Remaining() == 0) return kSortEmptyValue;
        auto value = condition.Type == 'H' ? reader.NextRaw(condition.Length) : reader.Next();
        if (!value) return kSortBadCommand;
        if (value->empty()) return kSortEmptyValue;
        // This limit also keeps a number's compared bytes within the fixed buffer of the record
        // test.
        if (value->size() > kSortMaxValueLength) return kSortValuesTooLong;
        valuesTotal += value->size();
        condition.Value = std::string(*value);
        command.Conditions.push_back(std::move(condition));
    }
    if (!reader.AtEnd()) return kSortBadCommand;
    // Tested last, so a malformed text reports kSortBadCommand first. A single value of 150 bytes
    // passes the limit of 160 above but fails here, over 135.
    if (valuesTotal > kSortMaxValuesTotal) return kSortValuesTooLong;
    return kSortOk;
}

}  // namespace kw::sortkit
