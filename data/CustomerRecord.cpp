/*
 * Converts customers between a struct of named fields and a fixed-position record buffer. Two
 * tables give each field's place, and the pack and unpack loops walk them, so the layout is set in
 * one spot for both directions. Text fields also carry how they are justified when written and how
 * their blanks are treated when read. Balances have a second, narrower route that zeroes and
 * writes them alone, leaving the rest of a record as it was.
 */
#include "data/CustomerRecord.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace kw::data {
namespace {

enum class Justify { Left, Right };
enum class ReadBack {
    Trimmed,         // leading and trailing blanks removed
    TrailingBlanks,  // trailing blanks removed
    Unchanged,       // as stored, padding included
    CodeRule,        // trimmed when the first 7 characters read as a number above 0
};

// Positions count from 1, so code that indexes a buffer subtracts 1.
struct TextField {
    std::string CustomerRecord::*member;
    int position;
    int width;
    Justify justify;
    ReadBack read;
};

// No width is kept because each number takes four bytes.
struct NumberField {
    base::DecimalReal CustomerRecord::*member;
    int position;
};

using C = CustomerRecord;
constexpr Justify L = Justify::Left;
constexpr Justify R = Justify::Right;

// Each row starts where the one before ends (12 + 30 = 42), so the texts fill 1-182 without a gap.
// Changing one width moves every later position, in the number table too, and stored records would
// no longer match.
const TextField kTextFields[] = {
    {&C::Status, 1, 1, L, ReadBack::Trimmed},
    {&C::Code, 2, 10, L, ReadBack::CodeRule},
    {&C::LastName, 12, 30, L, ReadBack::Trimmed},
    {&C::FirstName, 42, 15, L, ReadBack::TrailingBlanks},
    {&C::Address1, 57, 25, L, ReadBack::Trimmed},
    {&C::Address2, 82, 20, L, ReadBack::Trimmed},
    {&C::City, 102, 15, L, ReadBack::Trimmed},
    {&C::State, 117, 2, L, ReadBack::Trimmed},
    {&C::Zip, 119, 9, L, ReadBack::Trimmed},
    {&C::Route, 128, 6, L, ReadBack::Trimmed},
    {&C::CustomerType, 134, 2, L, ReadBack::Trimmed},
    {&C::Spare1, 136, 2, R, ReadBack::Trimmed},
    {&C::BillCycle, 138, 2, R, ReadBack::Trimmed},
    {&C::AccountRep, 140, 2, R, ReadBack::Trimmed},
    {&C::Branch, 142, 2, R, ReadBack::Trimmed},
    {&C::ClassCode, 144, 2, R, ReadBack::Trimmed},
    {&C::Release, 146, 1, L, ReadBack::Trimmed},
    {&C::MessageCode, 147, 2, R, ReadBack::Trimmed},
    {&C::TermsCode, 149, 2, R, ReadBack::Trimmed},
    {&C::TaxCode, 151, 2, R, ReadBack::Trimmed},
    {&C::CreditLimitCode, 153, 2, R, ReadBack::Trimmed},
    {&C::Reference, 155, 15, L, ReadBack::Unchanged},
    {&C::RollDate, 170, 6, L, ReadBack::Unchanged},
    {&C::LastPaymentDate, 176, 6, L, ReadBack::Unchanged},
    {&C::FinanceChargeToggle, 182, 1, L, ReadBack::Unchanged},
};

// Fifteen numbers of four bytes run from 183 to 242, directly after the last text field.
const NumberField kNumberFields[] = {
    {&C::CurrentPayments, 183},
    {&C::YtdSales, 187},
    {&C::YtdPieces, 191},
    {&C::PtdSales, 195},
    {&C::PtdPieces, 199},
    {&C::PtdFinanceCharges, 203},
    {&C::PreviousBalance, 207},
    {&C::CurrentBalance, 211},
    {&C::CurrentCharges, 215},
    {&C::Age1, 219},
    {&C::Age2, 223},
    {&C::Age3, 227},
    {&C::YtdFinanceCharges, 231},
    {&C::CurrentFinanceCharges, 235},
    {&C::Spare2, 239},
};

// The balance fields, among the number fields above.
base::DecimalReal CustomerRecord::* const kBalanceFields[] = {
    &C::PreviousBalance,   &C::CurrentPayments,       &C::CurrentCharges,
    &C::CurrentBalance,    &C::CurrentFinanceCharges, &C::YtdFinanceCharges,
    &C::PtdFinanceCharges, &C::Age1,                  &C::Age2,
    &C::Age3,
};

// Compares member pointers, so a field counts as a balance by its identity and not by its
// position.
bool IsBalanceField(base::DecimalReal CustomerRecord::*member) {
    return std::find(std::begin(kBalanceFields), std::end(kBalanceFields), member) !=
           std::end(kBalanceFields);
}

// Overwrites four bytes in place without checking the size; callers lengthen the buffer first.
void PackNumber(const CustomerRecord& customer, const NumberField& f, std::string& buffer) {
    std::array<std::uint8_t, 4> bytes = (customer.*f.member).ToRecord();
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + (f.position - 1));
}

std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    // Without this exit an all-blank or empty text would reach substr with npos as its start,
    // which throws.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TrimTrailing(const std::string& text) {
    std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? "" : text.substr(0, last + 1);
}

std::string Unpacked(const std::string& stored, ReadBack read) {
    switch (read) {
        case ReadBack::Trimmed:
            return Trim(stored);
        case ReadBack::TrailingBlanks:
            return TrimTrailing(stored);
        case ReadBack::Unchanged:
            return stored;
        case ReadBack::CodeRule:
            return CodeByCodeRule(stored);
    }
    // Every enumerator returns above; only a value outside the enum gets here.
    return stored;
}

// The text placed in its field: cut to the width at the right, blank-padded
// on the side its justification leaves free.
std::string Packed(const std::string& text, int width, Justify justify) {
    // Right-justified texts also keep their leftmost characters: "123" in a width of 2 is stored
    // as "12".
    std::string value = text.substr(0, static_cast<std::size_t>(width));
    // The cut above keeps this subtraction from wrapping below zero. "7" in a right-justified
    // width of 2 becomes " 7".
    std::string pad(static_cast<std::size_t>(width) - value.size(), ' ');
    return justify == Justify::Left ? value + pad : pad + value;
}

}  // namespace

std::string CodeByCodeRule(std::string_view stored) {
    const std::string text(stored);
    // "5551234" stored in ten characters comes back as seven, while a code that is not such a
    // number keeps its padding, so it can differ from the value that was packed.
    return base::DecimalReal::FromText(text.substr(0, 7)) > base::DecimalReal() ? Trim(text) : text;
}

void ClearCustomer(CustomerRecord& customer, const std::string& todayDate,
                   const std::string& homeBranch) {
    // Fields not set below stay empty or default. The two string arguments must not refer to
    // fields of this customer, as this reset would empty them before they are read.
    customer = CustomerRecord{};
    customer.Status = "O";
    customer.Code = "X";
    customer.LastName = "X";
    customer.CustomerType = "C";
    customer.Spare1 = "1";
    customer.AccountRep = todayDate.substr(0, 2);
    customer.Branch = homeBranch;
    customer.ClassCode = "NW";
    customer.Release = "P";
    customer.MessageCode = "0";
    customer.TermsCode = "0";
    customer.TaxCode = "0";
    customer.CreditLimitCode = "0";
    customer.FinanceChargeToggle = "N";
}

void UnpackCustomer(const std::string& buffer, CustomerRecord& customer) {
    std::string record = buffer;
    // Only the copy is padded, which keeps the substr calls for the texts in range.
    if (record.size() < kCustomerRecordLength) record.resize(kCustomerRecordLength, ' ');
    for (const TextField& f : kTextFields) {
        customer.*f.member = Unpacked(record.substr(f.position - 1, f.width), f.read);
    }
    // A number beyond a short buffer reads as zero (its missing bytes as zero bytes).
    const std::string_view bytes(buffer);
    // Numbers come from the original buffer, since the copy's padding blanks would be taken as
    // number bytes. With 184 bytes, the first number gets the two bytes present and the second, at
    // offset 186, is a default value.
    for (const NumberField& f : kNumberFields) {
        std::size_t at = static_cast<std::size_t>(f.position - 1);
        customer.*f.member = at < bytes.size() ? base::DecimalReal::FromRecord(bytes.substr(at, 4))
                                               : base::DecimalReal();
    }
}

std::string UnpackCustomerText(std::string_view buffer, std::string CustomerRecord::*member) {
    for (const TextField& f : kTextFields) {
        if (f.member != member) continue;
        const auto at = static_cast<std::size_t>(f.position - 1);
        std::string stored(at < buffer.size() ? buffer.substr(at, static_cast<std::size_t>(f.width))
                                              : std::string_view());
        // Restores the full width when the buffer ends early, so fields read unchanged have the
        // same length as in UnpackCustomer.
        stored.resize(static_cast<std::size_t>(f.width), ' ');
        return Unpacked(stored, f.read);
    }
    // Reached when the member has no row in the text table.
    return std::string();
}

void PackCustomer(const CustomerRecord& customer, std::string& buffer) {
    if (buffer.size() < kCustomerRecordLength) buffer.resize(kCustomerRecordLength, ' ');
    for (const TextField& f : kTextFields) {
        // Packed returns exactly the field's width, so the replacement never shifts the bytes
        // after it.
        buffer.replace(f.position - 1, f.width, Packed(customer.*f.member, f.width, f.justify));
    }
    for (const NumberField& f : kNumberFields) PackNumber(customer, f, buffer);
}

// Changes the working copy only; a buffer shows the zeros once PackBalances or PackCustomer has
// run.
void ZeroBalances(CustomerRecord& customer) {
    for (auto member : kBalanceFields) customer.*member = base::DecimalReal{};
}

void PackBalances(const CustomerRecord& customer, std::string& buffer) {
    if (buffer.size() < kCustomerRecordLength) buffer.resize(kCustomerRecordLength, ' ');
    // Walks the number table because the balance list holds no positions. In a buffer that had to
    // be lengthened, the added bytes outside the balances remain blanks, even in the other number
    // fields.
    for (const NumberField& f : kNumberFields)
        if (IsBalanceField(f.member)) PackNumber(customer, f, buffer);
}

}  // namespace kw::data
