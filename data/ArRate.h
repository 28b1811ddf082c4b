#pragma once
// The rate record (KWA4, file-table entry 14), ten items: three groups of a
// text, a number and a rate, then a trailing text. Only Rate1, Rate2 and Rate3
// mean something here: their sum multiplies an amount into a rate charge.
#include <string>
#include <string_view>

#include "base/DecimalReal.h"
#include "platform/Result.h"

namespace kw::data {

constexpr int kRateFileEntry = 14;
constexpr long kNoChargeRateCode = 10;  // rate code 10: no charge

struct RateRecord {
    std::string RateText1;          // 1  carried
    base::DecimalReal RateNumber2;  // 2  carried
    base::DecimalReal Rate1;        // 3
    std::string RateText4;          // 4  carried
    base::DecimalReal RateNumber5;  // 5  carried
    base::DecimalReal Rate2;        // 6
    std::string RateText7;          // 7  carried
    base::DecimalReal RateNumber8;  // 8  carried
    base::DecimalReal Rate3;        // 9
    std::string RateText10;         // 10 carried

    friend bool operator==(const RateRecord&, const RateRecord&) = default;
};

void InitRateRecord(RateRecord& rate);
RateRecord DecodeRateRecord(std::string_view bytes);
platform::Result<std::string> EncodeRateRecord(const RateRecord& rate);

// The rate record a charge is computed from: the rate code when its whole part
// is above 0 (0 for code 10, no charge), else the fallback code when 1 to 9,
// else 0 (no record, no charge).
long RateRecordNumber(std::string_view fallbackCode, std::string_view rateCode);

// amount x (Rate1 + Rate2 + Rate3), rounded to 2 decimals as FormatDecimal
// shows it (width 7) and read back as a number.
base::DecimalReal RateChargeOf(const RateRecord& rate, const base::DecimalReal& amount);

}  // namespace kw::data
