#pragma once
// What a record of an indexed file holds, and the keys it is filed under, for
// the files whose keys follow from their records alone: the customer file
// (key 1 the code, key 2 the name key) and the billing-center file (its one
// 22-character key). kwcheck compares an index with these keys and kwidx
// rebuild files the records under them.
#include <string>
#include <string_view>
#include <vector>

namespace kw::installation {

// Every byte a blank or a NUL: a record never written.
bool BlankRecord(std::string_view bytes);

// A customer record that holds no customer: never used (every byte blank), or
// cleared by a deletion (status and code blank, whatever else is left). A
// record with any status is a customer: statuses other than "O" belong to the
// maintenance programs and are kept.
bool HoldsNoCustomer(std::string_view bytes);

// The keys of a record, one per key number, or why they cannot be formed
// (problem not empty, keys empty).
struct FormedKeys {
    std::vector<std::string> keys;
    std::string problem;
    bool ok() const { return problem.empty(); }
};

// Key 1: the stored code by the code rule, upper case (a telephone code
// trimmed, any other code in all its 10 characters); key 2: the name key of
// the last and first names.
FormedKeys CustomerKeysOf(std::string_view bytes);

// The billing-center key: the first 22 characters of the record's text.
FormedKeys BillingCenterKeysOf(std::string_view bytes);

// A key as it is shown in messages: in double quotes, bytes outside printable
// ASCII as \xNN.
std::string ShownKey(std::string_view key);

}  // namespace kw::installation
