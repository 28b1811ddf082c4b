#pragma once
// The system date and time: KW_CLOCK or the real clock.
#include <memory>
#include <optional>
#include <string>

#include "platform/Result.h"

namespace kw::platform {

struct DateTime {
    int year = 0;  // four digits
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

// A clock that always reads the given time.
std::unique_ptr<Clock> MakeFixedClock(DateTime fixed);
// The real clock of the machine (local time).
std::unique_ptr<Clock> MakeSystemClock();
// KW_CLOCK's text ("YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS") as a fixed clock,
// an error for a malformed text; no text gives the system clock.
Result<std::unique_ptr<Clock>> MakeClock(const std::optional<std::string>& setting);

}  // namespace kw::platform
