#pragma once
// The default key-table file (resources/KW3.MAS) as shipped with new installations.
#include <string>

namespace kw::screen {

std::string DefaultKeyTableFile();

}  // namespace kw::screen
