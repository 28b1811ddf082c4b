/*
 * Fills a file name's time fields through strftime, completing the calendar fields with mktime
 * first.
 */
#include "render/FileNamePattern.h"

#include <ctime>

namespace kw::render {

std::string ExpandTimeFields(const std::string& pattern, const platform::DateTime& now) {
    if (pattern.find('%') == std::string::npos) return pattern;
    std::tm tm{};
    tm.tm_year = now.year - 1900;
    tm.tm_mon = now.month - 1;
    tm.tm_mday = now.day;
    tm.tm_hour = now.hour;
    tm.tm_min = now.minute;
    tm.tm_sec = now.second;
    tm.tm_isdst = -1;
    std::tm normalised = tm;
    // Works on a copy, so a failed mktime leaves the plain fields in use.
    if (std::mktime(&normalised) != static_cast<std::time_t>(-1)) tm = normalised;  // weekday, yday
    std::string out(pattern.size() * 8 + 256, '\0');
    const size_t n = std::strftime(out.data(), out.size(), pattern.c_str(), &tm);
    // strftime gives 0 when the result does not fit, and the pattern is then returned unchanged.
    if (n == 0) return pattern;
    out.resize(n);
    return out;
}

}  // namespace kw::render
