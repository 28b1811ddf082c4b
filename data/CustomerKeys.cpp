/*
 * Turns what an operator typed into the key a customer is filed under, and checks typed names and
 * telephone numbers. An entry that starts with a number above 0 keeps its own characters as the
 * key; other entries are split at the comma, cut to fixed widths and cleaned. The checks share the
 * splitting and cleaning but are separate calls, and MakeCustomerKey does not run them.
 */
#include "data/CustomerKeys.h"

#include <cctype>
#include <string_view>

#include "base/DecimalReal.h"

namespace kw::data {
namespace {

// The order matters: last names may use only the first 32 characters, so the digits must stay
// behind the point.
constexpr std::string_view kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ'/&- .123456789";
constexpr std::size_t kLastNameCharacters = 32;  // the text up to the point, without digits
constexpr std::size_t kNameKeyLast = 7;
constexpr std::size_t kNameKeyFirst = 3;
constexpr std::size_t kKeyLength = 10;
constexpr std::size_t kPhoneDigits = 7;

std::string Upper(std::string text) {
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool BlankOnly(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool IsKeyCharacter(char c) { return c == ' ' || (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z'); }

std::string PaddedStart(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// One part of a name: mode 1 a last name, mode 2 a first name.
bool PartBreaksRules(int mode, const std::string& part) {
    std::size_t allowed = kNameCharacters.size();
    if (mode == 1) {
        // CleanKeyText changes its argument, so it works on a copy and the loop below still sees
        // the part as typed.
        std::string text = part, cleaned;
        CleanKeyText(text, cleaned);
        // The blank test must come before front(), which needs a non-empty string. A leading 0 or
        // apostrophe is cleaned to a blank, so such a last name is refused.
        if (base::DecimalReal::FromText(cleaned) > base::DecimalReal() || BlankOnly(cleaned) ||
            cleaned.front() == ' ')
            return true;
        allowed = kLastNameCharacters;
    }
    const std::string_view characters = kNameCharacters.substr(0, allowed);
    for (char c : Upper(part))
        if (characters.find(c) == std::string_view::npos) return true;
    return false;
}

}  // namespace

base::DecimalReal LeadingCodeValue(const std::string& text) {
    return base::DecimalReal::FromText(std::string_view(text).substr(0, kPhoneDigits));
}

// text must be a different string from last and first, which are assigned while text is still
// needed.
void SplitLastFirst(const std::string& text, std::string& last, std::string& first) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        first.clear();
        last = Trimmed(Upper(text));
        return;
    }
    last = Trimmed(text.substr(0, comma));
    first = text.substr(comma + 1);
}

void CleanKeyText(std::string& text, std::string& result) {
    text = Upper(text);
    for (char& c : text)
        if (!IsKeyCharacter(c)) c = ' ';
    result = text;
}

void MakeNameKey(std::string& last, std::string& first, std::string& key) {
    last = Upper(last);
    first = Upper(first);
    // "SMITH" and "JOHN" give "SMITH  JOH". A blank typed after the comma counts as one of the
    // three first-name characters.
    std::string text = PaddedStart(last, kNameKeyLast) + PaddedStart(first, kNameKeyFirst);
    CleanKeyText(text, key);
}

bool IsTelephoneEntry(const std::string& text) {
    return LeadingCodeValue(Trimmed(Upper(text))) > base::DecimalReal();
}

void MakeCustomerKey(const std::string& text, std::string& key) {
    std::string t = Trimmed(Upper(text));
    if (IsTelephoneEntry(t)) {
        // This key is neither padded nor cleaned: "5550100" stays seven characters long and keeps
        // its zeros.
        key = t.substr(0, kKeyLength);
        return;
    }
    std::string last, first;
    SplitLastFirst(t, last, first);
    MakeNameKey(last, first, t);
    CleanKeyText(t, key);
}

void CheckNameEntry(int mode, const std::string& text, bool& error) {
    error = false;
    if (mode > 0) {
        error = PartBreaksRules(mode, text);
        return;
    }
    if (BlankOnly(text)) {
        error = true;
        return;
    }
    std::string last, first;
    SplitLastFirst(text, last, first);
    // An entry without a comma has an empty first name, which passes, so "SMITH" alone is
    // accepted.
    error = PartBreaksRules(1, last) || PartBreaksRules(2, first);
}

void CheckPhoneEntry(int mode, std::string& text, bool& error) {
    error = false;
    text = Trimmed(text);
    if (mode == 1) return;
    if (text.empty()) {
        error = true;
        return;
    }
    // "555123" is padded with a blank, reads as 555123 and falls below the lower bound.
    const base::DecimalReal value = LeadingCodeValue(PaddedStart(text, kPhoneDigits));
    error =
        value < base::DecimalReal::FromInt(1000000) || value > base::DecimalReal::FromInt(9999999);
}

}  // namespace kw::data
