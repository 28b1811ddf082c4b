#pragma once
// The terms record (KWA2, file-table entry 16), seven items: a carried text,
// the net days, the discount, a carried number, the discount days, then a
// reserved text (written "") and a reserved number (written 0) whose values
// read are discarded.
#include <string>
#include <string_view>

#include "base/DecimalReal.h"
#include "platform/Result.h"

namespace kw::data {

constexpr int kTermsFileEntry = 16;

struct TermsRecord {
    std::string TermsText1;           // 1 carried
    std::string TermsNetDays;         // 2 days net, as text; 0: no printed terms
    base::DecimalReal TermsDiscount;  // 3 early-payment discount; 0: none
    base::DecimalReal TermsReal4;     // 4 carried
    std::string TermsDiscountDays;    // 5 days within which the discount applies

    friend bool operator==(const TermsRecord&, const TermsRecord&) = default;
};

void InitTermsRecord(TermsRecord& terms);
TermsRecord DecodeTermsRecord(std::string_view bytes);
platform::Result<std::string> EncodeTermsRecord(const TermsRecord& terms);

// The text printed for a terms code of numeric value 0 (or blank).
inline constexpr std::string_view kDueUponReceipt = " Due Upon Receipt ";

// Steps 3-5 of the terms text, for a terms record already read: "" when the net
// days are 0; "Net 30 Days"; "2/10 Net 30 Days" with a discount.
std::string TermsTextOf(const TermsRecord& terms);

}  // namespace kw::data
