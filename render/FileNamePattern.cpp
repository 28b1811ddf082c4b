#include "render/FileNamePattern.h"

#include <cstdio>
#include <ctime>

namespace kw::render {
namespace {

// The pattern with its "%Y" fields written out as four digits of the year:
// for a date the calendar lacks, which strftime would print shorter.
std::string WithYearWritten(const std::string& pattern, int year) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", year);
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 'Y') {
                out += digits;
            } else {
                out += pattern.substr(i, 2);
            }
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace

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
    // A calendar date also gets its weekday and day of the year. A date the
    // calendar lacks (the all-zero date) keeps its own fields: normalised,
    // 00/00/00 would name the last day of November 1999.
    std::tm normalised = tm;
    const bool calendarDate = std::mktime(&normalised) != static_cast<std::time_t>(-1) &&
                              normalised.tm_year == tm.tm_year && normalised.tm_mon == tm.tm_mon &&
                              normalised.tm_mday == tm.tm_mday;
    std::string fields = pattern;
    if (calendarDate) {
        tm = normalised;
    } else {
        fields = WithYearWritten(pattern, now.year);
    }
    std::string out(fields.size() * 8 + 256, '\0');
    const size_t n = std::strftime(out.data(), out.size(), fields.c_str(), &tm);
    if (n == 0) return fields;
    out.resize(n);
    return out;
}

}  // namespace kw::render
