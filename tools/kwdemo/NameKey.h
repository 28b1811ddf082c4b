#pragma once
// The customer index's name key: the first 7 characters of the last name and
// the first 3 of the first name, blank-padded, upper case, every character
// other than A-Z, 1-9 and the blank turned into a blank.
#include <string>

namespace kw::demo {

std::string NameKey(const std::string& lastName, const std::string& firstName);

}  // namespace kw::demo
