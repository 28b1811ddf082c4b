#pragma once
// The one-key confirmation of the build and the zeroing.
#include <string>

#include "screen/Screen.h"

namespace kw::bilctr {

// Shows the key bar and the message and reads one key at row 24, column 42
// with the Esc and plus tables active, until it is Esc (false) or "+" (true).
bool ConfirmWithPlus(screen::Screen& s, const std::string& keyBar, const std::string& message);

}  // namespace kw::bilctr
