/*
 * Turns item records into item-list lines and back, and builds the fixed 20-character key under
 * which the index holds them. Decoding and encoding walk the same fourteen items by position, so a
 * change of order in one must be made in the other. The key helpers share one code rule, so a
 * customer's prefix matches the start of the keys built here.
 */
#include "data/ArItem.h"

#include <vector>

#include "base/ItemList.h"

namespace kw::data {
namespace {

std::string WithoutLeadingBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string LeftIn(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// Keeps the end of a text that is too long, where LeftIn keeps the start.
std::string RightIn(const std::string& text, std::size_t width) {
    if (text.size() >= width) return text.substr(text.size() - width);
    return std::string(width - text.size(), ' ') + text;
}

}  // namespace

void InitItemRecord(ItemRecord& item) { item = ItemRecord{}; }

ItemRecord DecodeItemRecord(std::string_view bytes) {
    base::ItemReader r(bytes);
    ItemRecord item;
    item.ItemText1 = r.NextText();
    item.ItemText2 = r.NextText();
    item.ItemText3 = r.NextText();
    item.ItemType = r.NextText();
    item.ItemDate = r.NextText();
    item.ItemText6 = r.NextText();
    item.ItemDepartment = static_cast<std::int16_t>(r.NextInteger());
    item.ItemTicket = r.NextText();
    item.ItemNumber9 = static_cast<std::int16_t>(r.NextInteger());
    item.ItemPieces = static_cast<std::int16_t>(r.NextInteger());
    item.ItemReal11 = r.NextNumber();
    item.ItemReal12 = r.NextNumber();
    item.ItemAmount = r.NextNumber();
    item.ItemReal14 = r.NextNumber();
    return item;
}

platform::Result<std::string> EncodeItemRecord(const ItemRecord& item) {
    return base::WriteItems(
        {item.ItemText1, item.ItemText2, item.ItemText3, item.ItemType, item.ItemDate,
         item.ItemText6, item.ItemDepartment, item.ItemTicket, item.ItemNumber9, item.ItemPieces,
         item.ItemReal11, item.ItemReal12, item.ItemAmount, item.ItemReal14},
        0);
}

void MakeItemKey(std::string& code, std::string& kind, std::string& number, std::string& key) {
    code = LeftIn(WithoutLeadingBlanks(code), kItemKeyCodeLength);
    kind = LeftIn(WithoutLeadingBlanks(kind), 1);
    // The width is 20 - 10 - 1 = 9. Code "  AB12", kind "1" and number "4567" give "AB12" and six
    // blanks, "1", then five blanks and "4567".
    number = RightIn(WithoutLeadingBlanks(number), kItemKeyLength - kItemKeyCodeLength - 1);
    key = code + kind + number;
}

std::string ItemKeyCodeOf(std::string_view code) {
    // The same code rule as MakeItemKey, which wrote the keys.
    return LeftIn(WithoutLeadingBlanks(std::string(code)), kItemKeyCodeLength);
}

}  // namespace kw::data
