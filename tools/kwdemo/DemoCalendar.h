#pragma once
// The day an installation is written for, from which its tickets and A/R
// entries are dated, so that a demo made in any year looks the same seen from
// its own today: dropped off in the last weeks, due in the next days.
#include <chrono>
#include <string>

#include "platform/Clock.h"

namespace kw::demo {

class DemoCalendar {
  public:
    explicit DemoCalendar(const platform::DateTime& today);
    // The day the fixture of the end-to-end tests is dated around: 12/22/26.
    static DemoCalendar FixtureDay();

    // The date days after today (before it when negative) as six digits MMDDYY.
    std::string DaysFromToday(int days) const;

  private:
    std::chrono::sys_days today_;
};

}  // namespace kw::demo
