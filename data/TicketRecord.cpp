/*
 * Converts between the raw bytes of a ticket record and its working copy, with one table of
 * 1-based positions serving both directions. ReadTicketFields fetches each field through helpers
 * that check for the end of a short record, while PackTicketFields first makes the buffer long
 * enough and then overwrites it field by field through helpers that do not check its size. A field
 * that is added or moved must change in both functions, or a ticket read and written back would
 * lose it.
 */
#include "data/TicketRecord.h"

#include "data/CustomerRecord.h"

#include <algorithm>

namespace kw::data {
namespace {

// 1-based positions of the fields.
constexpr size_t kKindPos = 1, kCodePos = 3, kTicketNumberPos = 13, kText19Pos = 19,
                 kDepartmentPos = 29, kDropInPos = 31, kInteger41Pos = 41, kText43Pos = 43,
                 kInteger53Pos = 53, kPickUpPos = 55, kInteger65Pos = 65, kCompletionPos = 67,
                 kDuePos = 73, kAmount1Pos = 81, kNumber85Pos = 85, kNumber89Pos = 89,
                 kAmount2Pos = 93, kItemsPos = 97;
constexpr size_t kCodeWidth = 10, kTicketNumberWidth = 6, kDateTimeWidth = 10, kCompletionWidth = 6,
                 kDueWidth = 8;

std::string TextAt(std::string_view bytes, size_t pos, size_t width) {
    // substr throws when its start lies beyond the end, so a field wholly past a short record is
    // answered here; one cut off by the end comes back shorter.
    if (pos - 1 >= bytes.size()) return "";
    return std::string(bytes.substr(pos - 1, width));
}

int16_t IntegerAt(std::string_view bytes, size_t pos) {
    auto byteAt = [&](size_t i) -> uint16_t {
        // The unsigned cast keeps a byte above 127 from being sign-extended over the other half.
        // Bytes 0x2C 0x01 give 0x012C, which is 300.
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    };
    return static_cast<int16_t>(byteAt(pos - 1) | (byteAt(pos) << 8));
}

base::DecimalReal NumberAt(std::string_view bytes, size_t pos) {
    if (pos - 1 >= bytes.size()) return base::DecimalReal();
    return base::DecimalReal::FromRecord(bytes.substr(pos - 1, 4));
}

void PutText(std::string& buffer, size_t pos, size_t width, std::string_view text,
             bool rightJustified) {
    // Exactly width characters replace width characters, so the buffer keeps its length and later
    // positions do not move.
    buffer.replace(pos - 1, width, JustifiedText(text, width, rightJustified));
}

// Writes the low byte first, as IntegerAt reads it. Both bytes must already exist in the buffer.
void PutInteger(std::string& buffer, size_t pos, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    buffer[pos - 1] = static_cast<char>(bits & 0xFF);
    buffer[pos] = static_cast<char>(bits >> 8);
}

void PutNumber(std::string& buffer, size_t pos, const base::DecimalReal& value) {
    const auto bytes = value.ToRecord();
    for (size_t i = 0; i < bytes.size(); ++i) buffer[pos - 1 + i] = static_cast<char>(bytes[i]);
}

size_t ItemPos(int line) { return kItemsPos + static_cast<size_t>(kTicketItemLength) * line; }

}  // namespace

std::string JustifiedText(std::string_view text, size_t width, bool rightJustified) {
    std::string field(width, ' ');
    const size_t n = std::min(text.size(), width);
    // Right-justified, "345" in width 6 starts at offset 3. A text longer than the field keeps its
    // first characters in either case.
    field.replace(rightJustified ? width - n : 0, n, text.substr(0, n));
    return field;
}

TicketRecord ReadTicketFields(std::string_view bytes) {
    TicketRecord t;
    t.Kind = IntegerAt(bytes, kKindPos);
    // The code alone passes through the customer code rule; the other texts keep their stored
    // blanks.
    t.Code = CodeByCodeRule(TextAt(bytes, kCodePos, kCodeWidth));
    t.TicketNumber = TextAt(bytes, kTicketNumberPos, kTicketNumberWidth);
    t.Text19 = TextAt(bytes, kText19Pos, kDateTimeWidth);
    t.Department = IntegerAt(bytes, kDepartmentPos);
    t.DropInDate = TextAt(bytes, kDropInPos, kDateTimeWidth);
    t.Integer41 = IntegerAt(bytes, kInteger41Pos);
    t.Text43 = TextAt(bytes, kText43Pos, kDateTimeWidth);
    t.Integer53 = IntegerAt(bytes, kInteger53Pos);
    t.PickUpDate = TextAt(bytes, kPickUpPos, kDateTimeWidth);
    t.Integer65 = IntegerAt(bytes, kInteger65Pos);
    t.CompletionDate = TextAt(bytes, kCompletionPos, kCompletionWidth);
    t.DueDate = TextAt(bytes, kDuePos, kDueWidth);
    t.AmountPart1 = NumberAt(bytes, kAmount1Pos);
    t.Number85 = NumberAt(bytes, kNumber85Pos);
    t.Number89 = NumberAt(bytes, kNumber89Pos);
    t.AmountPart2 = NumberAt(bytes, kAmount2Pos);
    for (int i = 0; i < kTicketItemLines; ++i) {
        TicketItem& item = t.Items[i];
        const size_t pos = ItemPos(i);
        for (size_t k = 0; k < item.Integers.size(); ++k) {
            item.Integers[k] = IntegerAt(bytes, pos + 2 * k);
        }
        item.Number = NumberAt(bytes, pos + 8);
        item.Pieces = IntegerAt(bytes, pos + 12);
        item.LastInteger = IntegerAt(bytes, pos + 14);
    }
    return t;
}

void PackTicketFields(const TicketRecord& t, std::string& buffer) {
    // Must come before the first Put call, since those index into the buffer directly. It only
    // lengthens, so a longer record keeps its tail.
    if (buffer.size() < kTicketFieldsLength) buffer.resize(kTicketFieldsLength, ' ');
    // A date held as "10599" is stored with a blank in front, keeping day and year in their
    // columns. A text already six characters long is stored the same either way.
    const bool completionRight = base::DecimalReal::FromText(t.CompletionDate) > base::DecimalReal();
    PutInteger(buffer, kKindPos, t.Kind);
    PutText(buffer, kCodePos, kCodeWidth, t.Code, false);
    PutText(buffer, kTicketNumberPos, kTicketNumberWidth, t.TicketNumber, true);
    PutText(buffer, kText19Pos, kDateTimeWidth, t.Text19, false);
    PutInteger(buffer, kDepartmentPos, t.Department);
    PutText(buffer, kDropInPos, kDateTimeWidth, t.DropInDate, false);
    PutInteger(buffer, kInteger41Pos, t.Integer41);
    PutText(buffer, kText43Pos, kDateTimeWidth, t.Text43, false);
    PutInteger(buffer, kInteger53Pos, t.Integer53);
    PutText(buffer, kPickUpPos, kDateTimeWidth, t.PickUpDate, false);
    PutInteger(buffer, kInteger65Pos, t.Integer65);
    PutText(buffer, kCompletionPos, kCompletionWidth, t.CompletionDate, completionRight);
    PutText(buffer, kDuePos, kDueWidth, t.DueDate, false);
    PutNumber(buffer, kAmount1Pos, t.AmountPart1);
    PutNumber(buffer, kNumber85Pos, t.Number85);
    PutNumber(buffer, kNumber89Pos, t.Number89);
    PutNumber(buffer, kAmount2Pos, t.AmountPart2);
    for (int i = 0; i < kTicketItemLines; ++i) {
        const TicketItem& item = t.Items[i];
        const size_t pos = ItemPos(i);
        for (size_t k = 0; k < item.Integers.size(); ++k) {
            PutInteger(buffer, pos + 2 * k, item.Integers[k]);
        }
        PutNumber(buffer, pos + 8, item.Number);
        PutInteger(buffer, pos + 12, item.Pieces);
        PutInteger(buffer, pos + 14, item.LastInteger);
    }
}

void ClearTicket(TicketRecord& ticket) { ticket = TicketRecord(); }

base::DecimalReal TicketAmount(const TicketRecord& ticket) {
    return ticket.AmountPart2 + ticket.AmountPart1;
}

int TicketPieces(const TicketRecord& ticket) {
    int pieces = 0;
    // Ten 16-bit counts add up to at most 327670, which an int holds.
    for (const TicketItem& item : ticket.Items) pieces += item.Pieces;
    return pieces;
}

}  // namespace kw::data
