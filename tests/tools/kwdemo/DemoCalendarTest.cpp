// The demo installation is dated from its own today: the same customers,
// and every ticket the same number of days before or after today, in any
// year; the fixture stays on 12/22/26.
#include <gtest/gtest.h>

#include <chrono>

#include "tools/kwdemo/DemoCalendar.h"
#include "tools/kwdemo/DemoData.h"

namespace kw::demo {
namespace {

// The cases cross month and year ends in both directions. From 12/22/26, 10 days on passes the
// 31st after 9 and gives 01/01/27. 400 days before 01/05/31 is 01/05/30 less 35 days, or 12/01/29.
// 2000 has a leap day and 2100 has none.
TEST(DemoCalendarTest, DaysCountAcrossMonthsYearsAndLeapDays) {
    const struct {
        platform::DateTime today;
        int days;
        const char* date;
    } cases[] = {
        {{2026, 12, 22}, 0, "122226"},  {{2026, 12, 22}, -90, "092326"},
        {{2026, 12, 22}, 10, "010127"}, {{2026, 12, 22}, -21, "120126"},
        {{2024, 3, 1}, -1, "022924"},   {{2023, 3, 1}, -1, "022823"},
        {{2000, 3, 1}, -1, "022900"},   {{2100, 3, 1}, -1, "022800"},
        {{2031, 1, 5}, -400, "120129"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DemoCalendar(c.today).DaysFromToday(c.days), c.date)
            << c.today.year << "-" << c.today.month << "-" << c.today.day << " " << c.days;
    }
    EXPECT_EQ(DemoCalendar::FixtureDay().DaysFromToday(0), "122226");
}

// Days from 1 Jan 2000 of an MMDDYY date of this century (or -1 for blanks).
long DayNumber(const std::string& date6) {
    // Day 0 is a real date, 1 January 2000, so a missing date needs a negative number.
    if (date6.size() < 6 || date6.substr(0, 6) == "      ") return -1;
    using namespace std::chrono;
    const year_month_day ymd(year(2000 + std::stoi(date6.substr(4, 2))),
                             month(static_cast<unsigned>(std::stoi(date6.substr(0, 2)))),
                             day(static_cast<unsigned>(std::stoi(date6.substr(2, 2)))));
    // Calendar dates have to become day counts before they can be subtracted; month lengths and
    // leap days are then accounted for.
    return (sys_days(ymd) - sys_days(year(2000) / 1 / 1)).count();
}

TEST(DemoCalendarTest, TheDemoLooksTheSameFromAnyToday) {
    const InstallationData a = GenerateDemoData(120, 3, DemoCalendar({2026, 12, 22}));
    const InstallationData b = GenerateDemoData(120, 3, DemoCalendar({2031, 3, 1}));
    // The shift is 1530 days: 1461 from 12/22/26 to 12/22/30, with the leap day of 2028, and 69
    // more to 03/01/31.
    const long shift = DayNumber("030131") - DayNumber("122226");
    ASSERT_EQ(a.customers.size(), b.customers.size());
    for (std::size_t i = 0; i < a.customers.size(); ++i) {
        EXPECT_EQ(a.customers[i].Code, b.customers[i].Code);
        EXPECT_EQ(a.customers[i].LastName, b.customers[i].LastName);
        for (auto field :
             {&data::CustomerRecord::RollDate, &data::CustomerRecord::LastPaymentDate}) {
            const long da = DayNumber(a.customers[i].*field), db = DayNumber(b.customers[i].*field);
            // A date must be blank in both installations or in neither. Blank pairs skip the shift
            // check, since -1 less -1 is 0 and not the shift.
            EXPECT_EQ(da < 0, db < 0);
            if (da >= 0) {
                EXPECT_EQ(db - da, shift) << a.customers[i].Code;
            }
        }
    }
    ASSERT_EQ(a.tickets.size(), b.tickets.size());
    // Without tickets the loop below would pass without checking a single date.
    ASSERT_FALSE(a.tickets.empty());
    for (std::size_t i = 0; i < a.tickets.size(); ++i) {
        for (auto field : {&data::TicketRecord::DropInDate, &data::TicketRecord::DueDate,
                           &data::TicketRecord::PickUpDate, &data::TicketRecord::CompletionDate}) {
            // DayNumber reads the first six characters, so a time stored after the date does not
            // disturb it.
            const long da = DayNumber(a.tickets[i].*field), db = DayNumber(b.tickets[i].*field);
            EXPECT_EQ(da < 0, db < 0) << i;
            if (da >= 0) {
                EXPECT_EQ(db - da, shift) << "ticket " << i;
            }
        }
        // The time of day after the date stays as it is.
        EXPECT_EQ(a.tickets[i].DropInDate.substr(6), b.tickets[i].DropInDate.substr(6));
    }
}

}  // namespace
}  // namespace kw::demo
