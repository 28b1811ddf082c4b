/*
 * Converts rate records to and from their ten-item line, picks the record a charge is based on,
 * and computes that charge. A caller asks for the record number first and computes only when it is
 * not 0.
 */
#include "data/ArRate.h"

#include "base/ItemList.h"
#include "data/FileTable.h"
#include "screen/TextFormat.h"

namespace kw::data {

void InitRateRecord(RateRecord& rate) { rate = RateRecord{}; }

RateRecord DecodeRateRecord(std::string_view bytes) {
    base::ItemReader r(bytes);
    RateRecord rate;
    rate.RateText1 = r.NextText();
    rate.RateNumber2 = r.NextNumber();
    rate.Rate1 = r.NextNumber();
    rate.RateText4 = r.NextText();
    rate.RateNumber5 = r.NextNumber();
    rate.Rate2 = r.NextNumber();
    rate.RateText7 = r.NextText();
    rate.RateNumber8 = r.NextNumber();
    rate.Rate3 = r.NextNumber();
    rate.RateText10 = r.NextText();
    return rate;
}

platform::Result<std::string> EncodeRateRecord(const RateRecord& rate) {
    return base::WriteItems(
        {rate.RateText1, rate.RateNumber2, rate.Rate1, rate.RateText4, rate.RateNumber5, rate.Rate2,
         rate.RateText7, rate.RateNumber8, rate.Rate3, rate.RateText10},
        0);
}

long RateRecordNumber(std::string_view fallbackCode, std::string_view rateCode) {
    const long p = data::NumericValueOf(rateCode);
    const long f = data::NumericValueOf(fallbackCode);
    // Tested before the general case, as 10 is also above 0; it ends the choice without looking at
    // the fallback.
    if (p == kNoChargeRateCode) return 0;
    if (p > 0) return p;
    // With rate code 0, fallback "3" gives record 3, while fallback "10" gives 0.
    if (f > 0 && f < kNoChargeRateCode) return f;
    return 0;
}

base::DecimalReal RateChargeOf(const RateRecord& rate, const base::DecimalReal& amount) {
    base::DecimalReal charge = amount * (rate.Rate1 + rate.Rate2 + rate.Rate3);
    std::string text;
    int width = 7;
    // The trip through text does the rounding: 19.99 at rates adding up to 0.0625 is 1.249375 and
    // comes back as 1.25.
    screen::FormatDecimal(text, width, 2, charge);
    return base::DecimalReal::FromText(text);
}

}  // namespace kw::data
