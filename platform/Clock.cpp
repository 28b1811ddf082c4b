/*
 * Supplies the date and time from the machine or from a given text. MakeClock chooses: without a
 * setting each Now reads the local time afresh, with one ParseClock checks it and each Now returns
 * that same moment. A malformed setting ends in an error and does not fall back to the real time.
 */
#include "platform/Clock.h"

#include <ctime>
#include <string_view>

namespace kw::platform {
namespace {

class FixedClock : public Clock {
  public:
    explicit FixedClock(DateTime fixed) : fixed_(fixed) {}
    DateTime Now() const override { return fixed_; }

  private:
    DateTime fixed_;
};

class SystemClock : public Clock {
  public:
    DateTime Now() const override {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become year 2024, month 1.
        return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec};
    }
};

// The number written in text[start, start + width), or -1 unless all digits.
int Digits(std::string_view text, std::size_t start, std::size_t width) {
    int value = 0;
    for (std::size_t i = start; i < start + width; ++i) {
        // The text is indexed unchecked; the caller must know that it reaches start + width.
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must be 1 to 12. By the leap rule 2000 has a 29 February and 1900 has none.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<DateTime> ParseClock(std::string_view text) {
    // Only these two lengths pass, which keeps every fixed position read below inside the text.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    DateTime time;
    time.year = Digits(text, 0, 4);
    time.month = Digits(text, 5, 2);
    time.day = Digits(text, 8, 2);
    // The -1 that Digits gives for a non-digit fails these lower bounds too. The month is tested
    // before DaysInMonth uses it as a table index.
    if (time.year < 0 || time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > DaysInMonth(time.year, time.month))
        return std::nullopt;
    // A date alone keeps the zero defaults, so it means midnight.
    if (text.size() == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
        time.hour = Digits(text, 11, 2);
        time.minute = Digits(text, 14, 2);
        time.second = Digits(text, 17, 2);
        if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 ||
            time.second < 0 || time.second > 59)
            return std::nullopt;
    }
    return time;
}

}  // namespace

std::unique_ptr<Clock> MakeFixedClock(DateTime fixed) {
    return std::make_unique<FixedClock>(fixed);
}

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

Result<std::unique_ptr<Clock>> MakeClock(const std::optional<std::string>& setting) {
    if (!setting) return MakeSystemClock();
    auto time = ParseClock(*setting);
    if (!time) {
        return Error{"KW_CLOCK \"" + *setting + "\" is not YYYY-MM-DD or YYYY-MM-DD HH:MM:SS"};
    }
    return MakeFixedClock(*time);
}

}  // namespace kw::platform
