/*
 * Checks MakeClock in both its forms: with a setting text it gives a clock fixed at that time or
 * an error, and without one it gives a clock that follows local system time. The fixed cases come
 * from a table; the running clock is compared with system time read around it.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/Clock.h"

namespace kw::platform {
namespace {

TEST(ClockTest, SettingTextsGiveFixedClocksOrErrors) {
    // A date alone means midnight. 2000 is a leap year because 400 divides it, while 1900 is not,
    // so only the first has a 29 February.
    struct Case {
        const char* text;
        bool ok;
        DateTime expected;
    } cases[] = {
        {"1994-03-15", true, {1994, 3, 15, 0, 0, 0}},
        {"2000-02-29 23:59:58", true, {2000, 2, 29, 23, 59, 58}},
        {"1985-12-31 00:00:00", true, {1985, 12, 31, 0, 0, 0}},
        {"1999-02-29", false, {}},  // not a leap year
        {"1900-02-29", false, {}},
        {"1994-13-01", false, {}},
        {"1994-00-10", false, {}},
        {"1994-04-31", false, {}},
        {"1994-3-15", false, {}},
        {"15/03/1994", false, {}},
        {"1994-03-15 24:00:00", false, {}},
        {"1994-03-15 12:60:00", false, {}},
        {"1994-03-15 12:00", false, {}},
        {"1994-03-15T12:00:00", false, {}},
        {"1994-03-15 12:00:00 ", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        auto clock = MakeClock(std::string(c.text));
        // ASSERT rather than EXPECT, since the code below dereferences the clock whenever the case
        // expects success.
        ASSERT_EQ(clock.ok(), c.ok) << c.text;
        if (!c.ok) {
            // The error must name the setting, so that a user can tell which one to correct.
            EXPECT_NE(clock.message().find("KW_CLOCK"), std::string::npos);
            continue;
        }
        DateTime now = (*clock)->Now();
        EXPECT_EQ(now.year, c.expected.year) << c.text;
        EXPECT_EQ(now.month, c.expected.month) << c.text;
        EXPECT_EQ(now.day, c.expected.day) << c.text;
        EXPECT_EQ(now.hour, c.expected.hour) << c.text;
        EXPECT_EQ(now.minute, c.expected.minute) << c.text;
        EXPECT_EQ(now.second, c.expected.second) << c.text;
    }
}

// The clock reads the local time of some second between a reading of the
// system clock before and one after: true across midnight and New Year too.
TEST(ClockTest, NoSettingGivesTheLocalClock) {
    auto clock = MakeClock(std::nullopt);
    ASSERT_TRUE(clock.ok());
    const std::time_t before = std::time(nullptr);
    const DateTime now = (*clock)->Now();
    const std::time_t after = std::time(nullptr);
    bool matched = false;
    // Usually before and after are equal and one pass suffices. If a second ticks over between the
    // readings, say from 23:59:59 to 00:00:00, each candidate second is tried and all six fields
    // must match the same one.
    for (std::time_t t = before; t <= after && !matched; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        // std::tm counts years from 1900 and months from 0, hence the two additions.
        matched = now.year == local.tm_year + 1900 && now.month == local.tm_mon + 1 &&
                  now.day == local.tm_mday && now.hour == local.tm_hour &&
                  now.minute == local.tm_min && now.second == local.tm_sec;
    }
    EXPECT_TRUE(matched) << now.year << "-" << now.month << "-" << now.day << " " << now.hour << ":"
                         << now.minute << ":" << now.second;
}

}  // namespace
}  // namespace kw::platform
