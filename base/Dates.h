#pragma once
// The date and clock routines. Dates are two-digit-year texts: six digits
// month-day-year, shown as mm/dd/yy, compared year first.
#include <string>

#include "platform/Clock.h"

namespace kw::base {

// The shared date texts of one program.
struct DateTexts {
    std::string Timestamp;  // last result of MakeTimestamp
    std::string DateText;   // last result of FormatDate
    std::string ClockText;  // last result of FormatTime
    std::string TimeText;   // the clock text of the status line
};

// The system date and time in their text forms: "mm-dd-yyyy" and "hh:mm:ss".
std::string SystemDateText(const platform::DateTime& now);
std::string SystemTimeText(const platform::DateTime& now);

void FormatDate(DateTexts& texts, std::string& date6);
void MakeTimestamp(DateTexts& texts, const std::string& date, const std::string& time);
void FormatTime(DateTexts& texts, const std::string& timestamp);
void UpdateClock(DateTexts& texts, const platform::Clock& clock);
// The year-first date "yymmdd" of a system or display date. Two of these order
// correctly only within one century: comparisons go through DateSortKey.
void DateToYMD(DateTexts& texts, const platform::Clock& clock, const std::string& date,
               std::string& ymd);
void AddDays(int days, std::string& date6);
void Weekday(const std::string& date6, int& code);

// The four-digit year of a two-digit year: 83-99 are 1983-1999, 00-82 2000-2082.
int FullYear(int twoDigitYear);
// A sortable key of a six-digit date (yyyymmdd with the century window),
// for every comparison of two-digit-year dates.
std::string DateSortKey(const std::string& date6);

// True when a six-digit date "mmddyy" (or its display form "mm/dd/yy") is a
// date of the calendar: six digits, month 1-12, day within its month, 29
// February only in a year divisible by 4. The all-zero date, which stands
// for "any date", counts as one.
bool IsDateEntryValid(const std::string& date);

}  // namespace kw::base
