#pragma once
// The names of the files a printout is drawn into.
#include <string>

#include "platform/Clock.h"

namespace kw::render {

// A file name with its strftime fields (%Y, %m, %d, %H, %M, %S ...) filled
// from the time; "%%" is a percent sign. A date the calendar lacks is not
// moved to another: month 0, day 0 and year 0 give %m 00, %d 00 and %Y 0000.
std::string ExpandTimeFields(const std::string& pattern, const platform::DateTime& now);

}  // namespace kw::render
