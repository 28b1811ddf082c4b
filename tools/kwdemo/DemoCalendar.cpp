/*
 * Turns day offsets from one fixed day into date text. The day is held as a day count, so adding
 * days carries over month and year ends.
 */
#include "tools/kwdemo/DemoCalendar.h"

#include <cstdio>

namespace kw::demo {

using namespace std::chrono;

DemoCalendar::DemoCalendar(const platform::DateTime& today)
    : today_(sys_days(year_month_day(year(today.year), month(static_cast<unsigned>(today.month)),
                                     day(static_cast<unsigned>(today.day))))) {}

DemoCalendar DemoCalendar::FixtureDay() { return DemoCalendar(platform::DateTime{2026, 12, 22}); }

std::string DemoCalendar::DaysFromToday(int days) const {
    const year_month_day date(today_ + std::chrono::days(days));
    char text[16];
    // Two digits for each part: 14 days after 12/22/26 gives 010527.
    std::snprintf(text, sizeof text, "%02u%02u%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()) % 100);
    return text;
}

}  // namespace kw::demo
