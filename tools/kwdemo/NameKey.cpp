#include "tools/kwdemo/NameKey.h"

#include <cctype>

namespace kw::demo {

std::string NameKey(const std::string& lastName, const std::string& firstName) {
    std::string key = (lastName + "       ").substr(0, 7) + (firstName + "   ").substr(0, 3);
    for (char& c : key) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool keyCharacter = (c >= 'A' && c <= 'Z') || (c >= '1' && c <= '9') || c == ' ';
        if (!keyCharacter) c = ' ';
    }
    return key;
}

}  // namespace kw::demo
