/*
 * Checks the date and clock helpers, which work on month-day-year texts with two-digit years.
 * Tables of cases run in loops that stream the input into the failure message, so a failing row
 * can be told from its neighbours. Helpers that ask for the current time get a clock fixed at one
 * moment, which keeps the results independent of the day of the run. The tests share no state:
 * each builds its own texts and dates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Dates.h"

namespace kw::base {
namespace {

// Answers each call with the moment given at construction, so a helper that asks for the time
// twice within one test cannot see it move.
class StoppedClock : public platform::Clock {
  public:
    explicit StoppedClock(platform::DateTime now) : now_(now) {}
    platform::DateTime Now() const override { return now_; }

  private:
    platform::DateTime now_;
};

TEST(SystemTextsTest, DateAndTimeInTheirSystemForms) {
    const platform::DateTime now{1995, 1, 31, 7, 5, 9};
    EXPECT_EQ(SystemDateText(now), "01-31-1995");
    EXPECT_EQ(SystemTimeText(now), "07:05:09");
    EXPECT_EQ(SystemDateText({2026, 12, 22, 23, 59, 0}), "12-22-2026");
}

TEST(FormatDateTest, ShowsDateWithSlashes) {
    struct Case {
        std::string in, text, after;
    };
    const std::vector<Case> cases = {
        {"010195", "01/01/95", "010195"},
        {"", "00/00/00", "000000"},
        {"      ", "00/00/00", "000000"},
        {"      12", "00/00/00", "000000"},  // the first six characters decide
        {"1231991530", "12/31/99", "1231991530"},
    };
    for (const auto& c : cases) {
        DateTexts texts;
        // FormatDate can rewrite its argument, so it works on a copy and both results are checked.
        // A blank date comes back as 000000, while 1231991530 keeps its time digits although just
        // the first six characters are shown.
        std::string date = c.in;
        FormatDate(texts, date);
        EXPECT_EQ(texts.DateText, c.text) << "'" << c.in << "'";
        EXPECT_EQ(date, c.after) << "'" << c.in << "'";
    }
}

TEST(MakeTimestampTest, TakesSystemOrDisplayDate) {
    DateTexts texts;
    // The stamp is the six date digits followed by hour and minute. Separators, century and
    // seconds drop out, so 01-31-1995 at 14:07:33 becomes 013195 and 1407.
    MakeTimestamp(texts, "01-31-1995", "14:07:33");
    EXPECT_EQ(texts.Timestamp, "0131951407");
    MakeTimestamp(texts, "12/22/26", "09:05:00");
    EXPECT_EQ(texts.Timestamp, "1222260905");
}

// Hours from 12 on are PM and those above 12 lose 12, so 1330 shows as 1:30 PM. Hour 00 stays 0
// and is not turned into 12. A one-digit hour gets a blank in front, which keeps the text at eight
// characters.
TEST(FormatTimeTest, TwelveHourClockRightJustified) {
    struct Case {
        std::string timestamp, clock;
    };
    const std::vector<Case> cases = {
        {"0101950905", " 9:05 AM"}, {"0101951330", " 1:30 PM"}, {"0101951200", "12:00 PM"},
        {"0101950015", " 0:15 AM"}, {"0101952359", "11:59 PM"}, {"0101951100", "11:00 AM"},
        {"01019513", " 1:00 PM"},  // no minutes: shown as 00
    };
    for (const auto& c : cases) {
        DateTexts texts;
        FormatTime(texts, c.timestamp);
        EXPECT_EQ(texts.ClockText, c.clock) << c.timestamp;
    }
}

TEST(UpdateClockTest, StatusLineTimeFromTheClock) {
    const StoppedClock clock({1995, 1, 31, 16, 45, 12});
    DateTexts texts;
    // One call fills the stamp and both clock texts, so the three agree on the same minute.
    UpdateClock(texts, clock);
    EXPECT_EQ(texts.Timestamp, "0131951645");
    EXPECT_EQ(texts.ClockText, " 4:45 PM");
    EXPECT_EQ(texts.TimeText, " 4:45 PM");
}

TEST(DateToYMDTest, YearFirstDate) {
    const StoppedClock clock({1995, 1, 31, 10, 20, 0});
    DateTexts texts;
    std::string ymd;
    // The system form with its four-digit year and the slashed form below are both accepted. The
    // parts are put in year, month, day order, so 07/04/03 gives 030704.
    DateToYMD(texts, clock, SystemDateText(clock.Now()), ymd);
    EXPECT_EQ(ymd, "950131");
    EXPECT_EQ(texts.Timestamp, "0131951020");
    DateToYMD(texts, clock, "07/04/03", ymd);
    EXPECT_EQ(ymd, "030704");
}

// The date is changed in place. Thirty days from 013195 use up 28 in February and 2 in March,
// giving 030295. A negative count does not step back: it moves the date no more than 0 does.
TEST(AddDaysTest, AdvancesByDays) {
    struct Case {
        int days;
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {1, "022896", "022996"},  // leap year
        {1, "022897", "030197"},      {1, "022996", "030196"},
        {1, "123199", "010100"},                                    // into year 00
        {30, "013195", "030295"},     {0, "0131951530", "013195"},  // only cut to six characters
        {-5, "0131951530", "013195"}, {1, "022800", "022900"},      // 2000 was a leap year
        {1, "022900", "030100"},      {1, "043095", "050195"},
        {1, "053195", "060195"},      {1, "113095", "120195"},
        {1, "123195", "010196"},      {366, "010100", "010101"},   // 2000 has 366 days
        {365, "010101", "010102"},    {1461, "010196", "010100"},  // four years across the century
        {60, "010103", "030203"},     {1, "022802", "030102"},
    };
    for (const auto& c : cases) {
        std::string date = c.in;
        AddDays(c.days, date);
        EXPECT_EQ(date, c.out) << c.days << " from " << c.in;
    }
}

TEST(AddDaysTest, CountsOnPastYear99AsALeapCentury) {
    // From 1999 the year counts on as 100 (2000) and keeps its leap day.
    std::string date = "122599";
    AddDays(66, date);  // 6 days to 31 Dec, then 31 + 29 days
    EXPECT_EQ(date, "022900");
    // One day more than the count above must leave 29 February and land on 1 March, which shows
    // that the leap day is counted exactly once.
    date = "122599";
    AddDays(67, date);
    EXPECT_EQ(date, "030100");
}

// A date that already lies past its month's end is not carried into the next month: 31 April plus
// 2 stays in April as day 33. IsDateEntryValid is the check that rejects such a date.
TEST(AddDaysTest, DayBeyondMonthEndIsCountedOn) {
    std::string date = "043195";
    AddDays(2, date);
    EXPECT_EQ(date, "043395");
}

// Codes run from 1 for Monday to 7 for Sunday. The year 82 row also pins the century: 4 July 2082
// is a Saturday, whereas the same day in 1982 was a Sunday and would give 7.
TEST(WeekdayTest, KnownDates) {
    struct Case {
        std::string date;
        int code;
    };
    const std::vector<Case> cases = {
        {"010183", 6},  // Saturday 1 January 1983
        {"010195", 7},  // Sunday
        {"022996", 4},  // Thursday
        {"030196", 5},  // Friday
        {"123199", 5},  // Friday 31 December 1999
        {"010100", 6},  // Saturday 1 January 2000
        {"022900", 2},  // Tuesday 29 February 2000
        {"030100", 3},  // Wednesday 1 March 2000
        {"091101", 2},  // Tuesday 11 September 2001
        {"122226", 2},  // Tuesday 22 December 2026
        {"070482", 6},  // Saturday 4 July 2082
        {"123198", 4},  // Thursday 31 December 1998
    };
    for (const auto& c : cases) {
        int code = 0;
        Weekday(c.date, code);
        EXPECT_EQ(code, c.code) << c.date;
    }
}

TEST(WeekdayTest, ImpossibleMonthGivesACodeWithoutFailing) {
    for (const std::string date : {"000195", "990195", "", "ab"}) {
        // Starting from 0, outside the accepted range, makes the test fail if Weekday leaves its
        // output unset.
        int code = 0;
        Weekday(date, code);
        EXPECT_GE(code, 1) << date;
        EXPECT_LE(code, 7) << date;
    }
}

// The window turns at 83: two-digit years from 83 to 99 belong to the 1900s, and 0 to 82 to the
// 2000s.
TEST(FullYearTest, CenturyWindow) {
    EXPECT_EQ(FullYear(83), 1983);
    EXPECT_EQ(FullYear(99), 1999);
    EXPECT_EQ(FullYear(0), 2000);
    EXPECT_EQ(FullYear(82), 2082);
    EXPECT_EQ(FullYear(100), 2000);  // AddDays's counted-on year 100
}

// The key is the four-digit year, then month, then day, so plain string comparison gives calendar
// order. In the list 123182 comes last because its year is 2082. Comparing neighbours is enough,
// as the order is transitive.
TEST(DateSortKeyTest, OrdersAcrossTheCentury) {
    EXPECT_EQ(DateSortKey("013195"), "19950131");
    EXPECT_EQ(DateSortKey("070403"), "20030704");
    const std::vector<std::string> ascending = {"010183", "123198", "123199", "010100",
                                                "022900", "010101", "123182"};
    for (std::size_t i = 1; i < ascending.size(); ++i) {
        EXPECT_LT(DateSortKey(ascending[i - 1]), DateSortKey(ascending[i]))
            << ascending[i - 1] << " before " << ascending[i];
    }
}

}  // namespace
}  // namespace kw::base

namespace kw::base {
namespace {

// Both the six-digit and the slashed form are accepted, but not one that is a digit short. 022900
// passes because year 00 is 2000, a leap year. The all-zero date passes although no calendar has
// it, so a caller that needs a real day must test for it separately.
TEST(IsDateEntryValid, CalendarDatesAndTheAllZeroDate) {
    const struct {
        const char* date;
        bool valid;
    } cases[] = {
        {"023095", false}, {"02/30/95", false}, {"022900", true},  {"02/29/00", true},
        {"022999", false}, {"022996", true},    {"130100", false}, {"001095", false},
        {"000000", true},  {"00/00/00", true},  {"013195", true},  {"043195", false},
        {"123199", true},  {"120095", false},   {"12319", false},  {"12/31/9", false},
        {"1231ab", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDateEntryValid(c.date), c.valid) << c.date;
}

}  // namespace
}  // namespace kw::base
