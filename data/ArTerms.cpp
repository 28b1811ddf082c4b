/*
 * Converts terms records to and from their seven-item line and words the terms for printing. The
 * wording works from a decoded record alone and reads no file. Day counts are held as text, so
 * they are trimmed before they go into the sentence.
 */
#include "data/ArTerms.h"

#include "base/ItemList.h"

namespace kw::data {
namespace {

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // The length runs from the first to the last nonblank: for " 30 " these are positions 1 and 2,
    // which gives 2 characters.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

void InitTermsRecord(TermsRecord& terms) { terms = TermsRecord{}; }

TermsRecord DecodeTermsRecord(std::string_view bytes) {
    base::ItemReader r(bytes);
    TermsRecord terms;
    terms.TermsText1 = r.NextText();
    terms.TermsNetDays = r.NextText();
    terms.TermsDiscount = r.NextNumber();
    terms.TermsReal4 = r.NextNumber();
    terms.TermsDiscountDays = r.NextText();
    r.NextText();    // reserved
    r.NextNumber();  // reserved
    return terms;
}

platform::Result<std::string> EncodeTermsRecord(const TermsRecord& terms) {
    return base::WriteItems({terms.TermsText1, terms.TermsNetDays, terms.TermsDiscount,
                             terms.TermsReal4, terms.TermsDiscountDays, "", base::DecimalReal()},
                            0);
}

std::string TermsTextOf(const TermsRecord& terms) {
    // Net days decide first: at 0 the text is empty even when the record has a discount.
    if (base::DecimalReal::FromText(terms.TermsNetDays).IsZero()) return "";
    const std::string net = "Net " + Trimmed(terms.TermsNetDays) + " Days";
    if (terms.TermsDiscount.IsZero()) return net;
    // The discount comes from a number's text, so its blanks are removed to keep it tight against
    // the slash.
    return WithoutBlanks(terms.TermsDiscount.ToText()) + "/" + Trimmed(terms.TermsDiscountDays) +
           " " + net;
}

}  // namespace kw::data
