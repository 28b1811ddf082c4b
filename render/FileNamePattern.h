#pragma once
// The names of the files a printout is drawn into.
#include <string>

#include "platform/Clock.h"

namespace kw::render {

// A file name with its strftime fields (%Y, %m, %d, %H, %M, %S ...) filled
// from the time; "%%" is a percent sign.
std::string ExpandTimeFields(const std::string& pattern, const platform::DateTime& now);

}  // namespace kw::render
