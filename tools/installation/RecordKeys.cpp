/*
 * Decides whether a record is in use and forms the keys it is filed under, working on raw record
 * bytes. A key the index kit could not take comes back as a problem text with no keys, so callers
 * test ok() before they use the list.
 */
#include "tools/installation/RecordKeys.h"

#include <cctype>
#include <cstdio>

#include "data/CustomerKeys.h"
#include "data/CustomerRecord.h"

namespace kw::installation {
namespace {

constexpr std::size_t kCodeAt = 1;  // bytes 2-11
constexpr std::size_t kCodeLength = 10;
constexpr std::size_t kBillingCenterKeyLength = 22;

// A key the index kit can be given in a command and keep as it is: no field
// separator, no zero byte (keys are padded with zeros), not all blank.
std::string KeyProblem(std::string_view key, const char* what) {
    // The backslash separates the fields of a kit command, so a key holding one would be split.
    if (key.find('\\') != std::string_view::npos)
        return std::string(what) + " " + ShownKey(key) + " holds a backslash";
    if (key.find('\0') != std::string_view::npos)
        return std::string(what) + " " + ShownKey(key) + " holds a zero byte";
    if (key.find_first_not_of(' ') == std::string_view::npos)
        return std::string(what) + " is blank";
    return "";
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool BlankRecord(std::string_view bytes) {
    // The length 2 is needed: without it the literal would end at its zero byte and only blanks
    // would count. An empty view is blank too.
    return bytes.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

bool HoldsNoCustomer(std::string_view bytes) {
    return BlankRecord(bytes.substr(0, std::min(bytes.size(), kCodeAt + kCodeLength)));
}

FormedKeys CustomerKeysOf(std::string_view bytes) {
    // substr throws when its start lies past the end, so the start is held to the size; a short
    // record then gives a short code, which the next line fills with blanks to 10 characters.
    std::string stored(bytes.substr(std::min(bytes.size(), kCodeAt), kCodeLength));
    stored.resize(kCodeLength, ' ');
    const std::string code = Upper(data::CodeByCodeRule(stored));
    if (std::string p = KeyProblem(code, "the code"); !p.empty()) return {{}, p};
    std::string last = data::UnpackCustomerText(bytes, &data::CustomerRecord::LastName);
    std::string first = data::UnpackCustomerText(bytes, &data::CustomerRecord::FirstName);
    std::string nameKey;
    data::MakeNameKey(last, first, nameKey);
    return {{code, nameKey}, ""};
}

FormedKeys BillingCenterKeysOf(std::string_view bytes) {
    std::string_view key = bytes.substr(0, std::min(bytes.size(), kBillingCenterKeyLength));
    // A line break within the first 22 bytes means the text ended early, and what follows it is no
    // part of the key.
    if (key.size() < kBillingCenterKeyLength || key.find_first_of("\r\n") != std::string_view::npos)
        return {{}, "the record holds less than a 22-character key"};
    if (std::string p = KeyProblem(key, "the key"); !p.empty()) return {{}, p};
    return {{std::string(key)}, ""};
}

std::string ShownKey(std::string_view key) {
    std::string shown = "\"";
    // Taken as unsigned, since a negative char would print as more than two hex digits. Quotes and
    // backslashes are escaped as well, so a zero byte shows as \x00 and a stored backslash as
    // \x5C, never alike.
    for (unsigned char c : key) {
        if (c >= 32 && c < 127 && c != '"' && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    return shown + "\"";
}

}  // namespace kw::installation
