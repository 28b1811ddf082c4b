#pragma once
// The A/R item record (KWA1, file-table entry 8): one open charge, payment,
// credit or debit of an account customer, fourteen items in this order. The
// items marked carried belong to the A/R maintenance programs; they are read
// and written unchanged.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/DecimalReal.h"
#include "platform/Result.h"

namespace kw::data {

constexpr int kItemFileEntry = 8;
constexpr int kItemKeyLength = 20;      // key 1 of the item index
constexpr int kItemKeyCodeLength = 10;  // its first part: the customer's Code

struct ItemRecord {
    std::string ItemText1;  // 1  carried
    std::string ItemText2;  // 2  carried
    std::string ItemText3;  // 3  carried
    std::string ItemType;   // 4  "1" payment, "2" credit, "3" debit, "4" charge, "5" other
    std::string ItemDate;   // 5  MMDDYY
    std::string ItemText6;  // 6  carried
    std::int16_t ItemDepartment = 0;  // 7  department index 0-9 of a charge
    std::string ItemTicket;           // 8  ticket or reference number
    std::int16_t ItemNumber9 = 0;     // 9  carried
    std::int16_t ItemPieces = 0;      // 10 pieces of a charge; 0 when none
    base::DecimalReal ItemReal11;     // 11 carried
    base::DecimalReal ItemReal12;     // 12 carried
    base::DecimalReal ItemAmount;     // 13 amount; payments and credits stored positive
    base::DecimalReal ItemReal14;     // 14 carried

    friend bool operator==(const ItemRecord&, const ItemRecord&) = default;
};

// Texts "", numbers 0.
void InitItemRecord(ItemRecord& item);

// The record's items read back whole, in their order; missing items read as "" or 0.
ItemRecord DecodeItemRecord(std::string_view bytes);
// The record's items as one item-list line (CR LF, not padded); a text holding
// a double quote is refused.
platform::Result<std::string> EncodeItemRecord(const ItemRecord& item);

// Key 1 of the item index: code with leading blanks removed, cut or padded to
// 10; kind the same to 1; number with leading blanks removed, right-justified
// in 9 (the rightmost 9 kept). The three inputs keep their padded values.
void MakeItemKey(std::string& code, std::string& kind, std::string& number, std::string& key);

// The first part of key 1 for a customer: Code without its leading blanks,
// blank-padded (or cut) to 10 characters, as MakeItemKey writes it.
std::string ItemKeyCodeOf(std::string_view code);

}  // namespace kw::data
