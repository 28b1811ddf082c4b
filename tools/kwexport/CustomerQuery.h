#pragma once
// --where and --order of the customer export: the include and sort options of
// the customer report, named as its menus name them, turned into the same
// choices the report's selection screens make, so that the sort kit selects
// and orders exactly as the report would.
#include <string>
#include <vector>

#include "cusrep/ReportChoices.h"
#include "platform/Result.h"

namespace kw::kwexport {

// The report allows three include conditions (beside the fixed status one)
// and three sort keys.
constexpr int kMaxWhere = 3;
constexpr int kMaxOrder = 3;

// The option number of a menu name ("City", "Ytd Sales >", "Last Name"),
// matched without regard to case, blanks, "_", "-" or ".".
platform::Result<int> IncludeOptionNamed(const std::string& name);
platform::Result<int> SortOptionNamed(const std::string& name);

// The menu names, for the usage text and error messages.
std::vector<std::string> IncludeOptionNames();
std::vector<std::string> SortOptionNames();

// The report choices for "FIELD=VALUE" conditions and order fields: the value
// checked and kept as the report's include prompt keeps it (upper case,
// right-aligned codes, amounts as their number). An error says what is wrong.
platform::Result<cusrep::ReportChoices> ChoicesFor(const std::vector<std::string>& where,
                                                   const std::vector<std::string>& order);

}  // namespace kw::kwexport
