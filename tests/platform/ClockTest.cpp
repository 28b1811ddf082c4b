#include <gtest/gtest.h>

#include <ctime>

#include "platform/Clock.h"

namespace kw::platform {
namespace {

TEST(ClockTest, SettingTextsGiveFixedClocksOrErrors) {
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
        ASSERT_EQ(clock.ok(), c.ok) << c.text;
        if (!c.ok) {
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

TEST(ClockTest, NoSettingGivesTheLocalClock) {
    auto clock = MakeClock(std::nullopt);
    ASSERT_TRUE(clock.ok());
    std::time_t before = std::time(nullptr);
    DateTime now = (*clock)->Now();
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    // The same minute unless the test straddles one.
    EXPECT_LE(((now.hour * 60 + now.minute) - (local.tm_hour * 60 + local.tm_min) + 1440) % 1440,
              1);
}

}  // namespace
}  // namespace kw::platform
