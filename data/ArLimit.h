#pragma once
// The limit record (KWA5, file-table entry 15), four items: a carried text,
// the amount the limit code stands for, and two reserved texts (written "",
// their values read discarded).
#include <string>
#include <string_view>

#include "base/DecimalReal.h"
#include "platform/Result.h"

namespace kw::data {

constexpr int kLimitFileEntry = 15;

struct LimitRecord {
    std::string LimitText1;         // carried
    base::DecimalReal LimitAmount;  // the amount of the limit code

    friend bool operator==(const LimitRecord&, const LimitRecord&) = default;
};

// The amount of a limit code of value 0 (or blank): no limit.
inline const base::DecimalReal kNoLimitAmount = base::DecimalReal::FromInt(999999);

void InitLimitRecord(LimitRecord& limit);
LimitRecord DecodeLimitRecord(std::string_view bytes);
platform::Result<std::string> EncodeLimitRecord(const LimitRecord& limit);

// The limit record number of a limit code: the integer value of the code with
// its blanks removed; 0 means no record (the amount is kNoLimitAmount).
long LimitRecordNumber(std::string_view limitCode);

}  // namespace kw::data
