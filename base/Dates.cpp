#include "base/Dates.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace kw::base {
namespace {

// Days before each month in a year of 365 days.
constexpr std::array<int, 12> kDaysBeforeMonth = {0,   31,  59,  90,  120, 151,
                                                  181, 212, 243, 273, 304, 334};
// Weekday codes for the remainders 1 to 6 and then 0 (1 Monday .. 7 Sunday).
constexpr std::array<int, 7> kWeekdayCodes = {6, 7, 1, 2, 3, 4, 5};

// Characters from position `from` (counted from 1), at most `count`, as far as the text goes.
std::string Mid(const std::string& text, std::size_t from, std::size_t count) {
    if (from < 1 || from > text.size()) return {};
    return text.substr(from - 1, count);
}

std::string Right(const std::string& text, std::size_t count) {
    return text.size() <= count ? text : text.substr(text.size() - count);
}

// The number a short field of digits reads as: leading blanks skipped, then
// digits up to the first other character; a field without digits reads as 0.
int NumberOf(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The last two digits of a number, with a leading zero.
std::string TwoDigits(int value) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02d", ((value % 100) + 100) % 100);
    return buffer;
}

struct DateParts {
    int month, day, year;
};

DateParts PartsOf(const std::string& date6) {
    return {NumberOf(Mid(date6, 1, 2)), NumberOf(Mid(date6, 3, 2)), NumberOf(Mid(date6, 5, 2))};
}

bool IsLeapYear(int year) { return year % 4 == 0; }

}  // namespace

std::string SystemDateText(const platform::DateTime& now) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", now.month, now.day, now.year);
    return buffer;
}

std::string SystemTimeText(const platform::DateTime& now) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return buffer;
}

void FormatDate(DateTexts& texts, std::string& date6) {
    // An empty or blank date becomes "000000" (shown as 00/00/00).
    if (Mid(date6, 1, 6).find_first_not_of(' ') == std::string::npos) date6 = "000000";
    texts.DateText = Mid(date6, 1, 2) + "/" + Mid(date6, 3, 2) + "/" + Mid(date6, 5, 2);
}

void MakeTimestamp(DateTexts& texts, const std::string& date, const std::string& time) {
    texts.Timestamp =
        Mid(date, 1, 2) + Mid(date, 4, 2) + Right(date, 2) + Mid(time, 1, 2) + Mid(time, 4, 2);
}

void FormatTime(DateTexts& texts, const std::string& timestamp) {
    const std::string h = Mid(timestamp, 7, 2);
    int hour = NumberOf(h);
    if (h >= "13") hour -= 12;
    std::string minutes =
        timestamp.size() > 8 ? std::to_string(NumberOf(Mid(timestamp, 9, 2))) : std::string("0");
    if (minutes.size() == 1) minutes = "0" + minutes;
    const std::string suffix = h > "11" ? "PM" : "AM";
    texts.ClockText = Right(" " + std::to_string(hour) + ":" + minutes + " " + suffix, 8);
}

void UpdateClock(DateTexts& texts, const platform::Clock& clock) {
    const platform::DateTime now = clock.Now();
    MakeTimestamp(texts, SystemDateText(now), SystemTimeText(now));
    FormatTime(texts, texts.Timestamp);
    texts.TimeText = texts.ClockText;
}

void DateToYMD(DateTexts& texts, const platform::Clock& clock, const std::string& date,
               std::string& ymd) {
    MakeTimestamp(texts, date, SystemTimeText(clock.Now()));
    ymd = Mid(texts.Timestamp, 5, 2) + Mid(texts.Timestamp, 1, 4);
}

void AddDays(int days, std::string& date6) {
    if (days <= 0) {
        date6 = Mid(date6, 1, 6);
        return;
    }
    auto [month, day, year] = PartsOf(date6);
    int previousMonth = month;
    // One day at a time, as the dates are not validated: a day beyond the
    // month's end is simply counted on. The year counts on past 99 (100, 101 ...)
    // and keeps the every-fourth-year rule, so year 00 (2000) is a leap year.
    for (int i = 0; i < days; ++i) {
        const bool leap = IsLeapYear(year);
        const bool shortMonth = month == 4 || month == 6 || month == 9 || month == 11;
        if (day == 30 && shortMonth) ++month;
        if (month == 2) {
            if (day == 29 && leap) month = 3;
            if (day == 28 && !leap) month = 3;
        }
        if (day == 31 && !shortMonth) {
            ++month;
            if (month == 13) {
                ++year;
                month = 1;
            }
        }
        if (month != previousMonth) {
            day = 1;
            previousMonth = month;
        } else {
            ++day;
        }
    }
    date6 = TwoDigits(month) + TwoDigits(day) + TwoDigits(year);
}

void Weekday(const std::string& date6, int& code) {
    const auto [month, day, year] = PartsOf(date6);
    const int fullYear = FullYear(year);
    const int yearsSince1983 = fullYear - 1983;
    // 29 Februaries from 1984 up to the day before the date: the leap years
    // before this one, and this one's once March has begun.
    int leapDays = (fullYear - 1) / 4 - 1983 / 4;
    if (IsLeapYear(fullYear) && month > 2) ++leapDays;
    // A month outside 1-12 (dates are not validated) counts no days before it.
    const int daysBefore = month >= 1 && month <= 12 ? kDaysBeforeMonth[month - 1] : 0;
    const long days = 365L * yearsSince1983 + leapDays + daysBefore + day;
    const int r = static_cast<int>(days % 7);
    code = kWeekdayCodes[r == 0 ? 6 : r - 1];
}

int FullYear(int twoDigitYear) {
    const int year = ((twoDigitYear % 100) + 100) % 100;
    return year >= 83 ? 1900 + year : 2000 + year;
}

std::string DateSortKey(const std::string& date6) {
    const auto [month, day, year] = PartsOf(date6);
    return std::to_string(FullYear(year)) + TwoDigits(month) + TwoDigits(day);
}

bool IsDateEntryValid(const std::string& date) {
    std::string digits = date;
    if (date.size() == 8 && date[2] == '/' && date[5] == '/') {
        digits = date.substr(0, 2) + date.substr(3, 2) + date.substr(6, 2);
    }
    if (digits.size() != 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    if (digits == "000000") return true;
    const auto [month, day, year] = PartsOf(digits);
    constexpr int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1]) return false;
    return !(month == 2 && day == 29 && !IsLeapYear(year));
}

}  // namespace kw::base
