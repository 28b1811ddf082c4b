/*
 * Forms the key on copies of both names, as MakeNameKey takes variables and the caller's strings
 * are const.
 */
#include "tools/kwdemo/NameKey.h"

#include "data/CustomerKeys.h"

namespace kw::demo {

std::string NameKey(const std::string& lastName, const std::string& firstName) {
    std::string last = lastName;
    std::string first = firstName;
    std::string key;
    data::MakeNameKey(last, first, key);
    return key;
}

}  // namespace kw::demo
