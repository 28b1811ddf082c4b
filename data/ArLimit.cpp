/*
 * Converts limit records to and from their four-item line and turns a limit code into a record
 * number.
 */
#include "data/ArLimit.h"

#include "base/ItemList.h"
#include "data/FileTable.h"

namespace kw::data {

void InitLimitRecord(LimitRecord& limit) { limit = LimitRecord{}; }

LimitRecord DecodeLimitRecord(std::string_view bytes) {
    base::ItemReader r(bytes);
    LimitRecord limit;
    limit.LimitText1 = r.NextText();
    limit.LimitAmount = r.NextNumber();
    r.NextText();  // reserved
    r.NextText();  // reserved
    return limit;
}

platform::Result<std::string> EncodeLimitRecord(const LimitRecord& limit) {
    // The two empty texts keep the line at four items.
    return base::WriteItems({limit.LimitText1, limit.LimitAmount, "", ""}, 0);
}

long LimitRecordNumber(std::string_view limitCode) {
    std::string code(limitCode);
    // Inner blanks go too, so "1 2" counts as 12.
    std::erase(code, ' ');
    return data::NumericValueOf(code);
}

}  // namespace kw::data
