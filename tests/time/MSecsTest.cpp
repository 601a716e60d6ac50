/*
 * Tests the calendar and millisecond conversions. Day numbers start at 1 for the first day of year
 * 1, and a millisecond value is its day number times MSecsPerDay plus the time of day. Values
 * outside the first and last valid milliseconds clamp to those ends. Texts take the year/month/day
 * form with an optional hours:minutes:seconds part, and each reader throws ParseError with a
 * message quoting the text. A walk over every day and a set of random round trips check the
 * closed-form conversions against plain counting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "text/ParseError.h"
#include "time/MSecs.h"

namespace morvane {

namespace port {
// gtest finds these through argument-dependent lookup in namespace port, so failed expectations
// print dates and times as text.
void PrintTo(const CalendarDate& d, std::ostream* os) { *os << DateToText(d); }
void PrintTo(const TimeOfDay& t, std::ostream* os) { *os << TimeToText(t) << "." << t.millisecond; }
}  // namespace port

namespace {

// Day 1 times 86,400,000, because day numbers start at 1. A value of 0 therefore lies a whole day
// before the range.
constexpr int64_t FirstMSecs = 86'400'000;           // 0001/01/01 00:00:00.000
// Day 3,652,060 times 86,400,000, less one: 315,537,984,000,000 - 1, the last millisecond of day
// 3,652,059.
constexpr int64_t LastMSecs = 315'537'983'999'999;   // 9999/12/31 23:59:59.999
// Day 732,466 times 86,400,000. Adding 3,600,000 (one hour) gives the 63,285,066,000,000 used
// below.
constexpr int64_t June4th2006 = 63'285'062'400'000;  // 2006/06/04 00:00:00.000

// Tries day + 1 first, then the first of the next month, then the first of the next year. It
// depends only on IsValidDate.
port::CalendarDate NextDate(port::CalendarDate d) {
  if (IsValidDate(d.year, d.month, d.day + 1)) return {d.year, d.month, d.day + 1};
  if (d.month < 12) return {d.year, d.month + 1, 1};
  return {d.year + 1, 1, 1};
}

std::string Show(const port::CalendarDate& d) { return DateToText(d); }

TEST(DayNumberTest, AnchorDates) {
  struct Case {
    port::CalendarDate date;
    int64_t day;
  };
  const Case cases[] = {
      {.date = {1, 1, 1}, .day = 1},
      {.date = {1899, 12, 30}, .day = 693'594},
      {.date = {2006, 6, 4}, .day = 732'466},
      {.date = {9999, 12, 31}, .day = 3'652'059},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumber(c.date), c.day) << Show(c.date);
    EXPECT_EQ(DateOfDayNumber(c.day), c.date) << c.day;
  }
}

// Walks every day of the valid range by plain calendar counting, so the
// closed-form conversions are checked against nothing but the leap-year rule.
TEST(DayNumberTest, EveryDayOfTheValidRangeFollowsTheCalendar) {
  port::CalendarDate date{1, 1, 1};
  for (int64_t day = 1; day <= 3'652'059; ++day) {
    const port::CalendarDate got = DateOfDayNumber(day);
    // FAIL returns from the test at the first mismatch, so one off-by-one cannot flood the output
    // with millions of failures.
    if (got != date || DayNumber(date) != day) {
      FAIL() << "day " << day << ": expected " << Show(date) << ", got " << Show(got);
    }
    date = NextDate(date);
  }
  // After the last valid day, NextDate rolls into year 10000, which shows that the walk covered
  // exactly the counted range.
  EXPECT_EQ(date, (port::CalendarDate{10000, 1, 1}));
}

TEST(DayNumberTest, OutOfRangeDayNumbersClampToTheValidDates) {
  // Day numbers below 1, down to the int64 minimum, must clamp to the first date without
  // overflowing.
  for (int64_t day : {int64_t{0}, int64_t{-5}, std::numeric_limits<int64_t>::min()}) {
    EXPECT_EQ(DateOfDayNumber(day), (port::CalendarDate{1, 1, 1})) << day;
  }
  for (int64_t day : {int64_t{3'652'060}, std::numeric_limits<int64_t>::max()}) {
    EXPECT_EQ(DateOfDayNumber(day), (port::CalendarDate{9999, 12, 31})) << day;
  }
}

TEST(IsValidDateTest, MonthLengthsAndLeapYears) {
  struct Case {
    int year, month, day;
    bool valid;
  };
  // A year divisible by 100 has no 29th of February unless it is also divisible by 400. Years
  // outside 1 to 9999 and zero months or days are invalid.
  const Case cases[] = {
      {2000, 2, 29, true},  {1900, 2, 29, false}, {2004, 2, 29, true},  {2006, 2, 29, false},
      {2006, 4, 30, true},  {2006, 4, 31, false}, {2006, 12, 31, true}, {2006, 13, 1, false},
      {2006, 0, 1, false},  {2006, 1, 0, false},  {0, 1, 1, false},     {10000, 1, 1, false},
      {9999, 12, 31, true}, {1, 1, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidDate(c.year, c.month, c.day), c.valid)
        << c.year << "/" << c.month << "/" << c.day;
  }
}

// The text shows the second the value falls in, with the milliseconds dropped. The date alone is
// printed when that second is the first of the day, so 999 ms past midnight prints the short form
// and 1000 ms prints the full one.
TEST(MSecsToDateTimeTextTest, WritesTheSecondThatHasBegun) {
  struct Case {
    int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {FirstMSecs, "0001/01/01"},
      {FirstMSecs + 999, "0001/01/01"},
      {June4th2006, "2006/06/04"},
      {June4th2006 + 999, "2006/06/04"},
      {June4th2006 + 1000, "2006/06/04 00:00:01"},
      {63'285'066'000'000, "2006/06/04 01:00:00"},
      {63'285'066'000'999, "2006/06/04 01:00:00"},
      {June4th2006 + MSecsPerDay - 1, "2006/06/04 23:59:59"},
      {June4th2006 + MSecsPerDay, "2006/06/05"},
      {DayNumber({1899, 12, 30}) * MSecsPerDay + 43'200'000, "1899/12/30 12:00:00"},
      {LastMSecs, "9999/12/31 23:59:59"},
      // Outside the valid range: clamped.
      {FirstMSecs - 1, "0001/01/01"},
      {0, "0001/01/01"},
      {std::numeric_limits<int64_t>::min(), "0001/01/01"},
      {LastMSecs + 1, "9999/12/31 23:59:59"},
      {std::numeric_limits<int64_t>::max(), "9999/12/31 23:59:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(MSecsToDateTimeText(c.value), c.text) << c.value;
}

TEST(MSecsToDateTimeTextTest, EveryValueReadsBackToItsSecond) {
  std::vector<int64_t> values = {FirstMSecs,        FirstMSecs + 1,    FirstMSecs + 999,
                                 FirstMSecs + 1000, LastMSecs,         LastMSecs - 999,
                                 LastMSecs - 1000,  June4th2006 - 1,   June4th2006,
                                 June4th2006 + 999, 63'285'066'000'999};
  // The fixed seed makes the 3000 rounds draw the same values on every run, so a failure can be
  // repeated.
  std::mt19937_64 random(20060604);
  std::uniform_int_distribution<int64_t> anywhere(FirstMSecs, LastMSecs);
  std::uniform_int_distribution<int64_t> nearMidnight(-1500, 1500);
  for (int i = 0; i < 3000; ++i) {
    values.push_back(anywhere(random));
    // Around midnight the short form takes over; make sure it is exercised.
    const int64_t midnight = anywhere(random) / MSecsPerDay * MSecsPerDay;
    // Rounding down to a whole day and adding up to 1.5 seconds either way lands on both sides of
    // midnight. Clamping keeps values near the two ends of the range valid.
    values.push_back(std::clamp(midnight + nearMidnight(random), FirstMSecs, LastMSecs));
  }
  for (int64_t v : values) {
    const std::string text = MSecsToDateTimeText(v);
    ASSERT_TRUE(text.size() == 19 || text.size() == 10) << v << " -> " << text;
    // The short form must appear exactly when the time of day is under one second. All values here
    // are positive, so % gives a non-negative remainder.
    EXPECT_EQ(text.size() == 10, v % MSecsPerDay < 1000) << v << " -> " << text;
    // Reading the text back yields the value truncated to its whole second.
    EXPECT_EQ(DateTimeTextToMSecs(text), v - v % 1000) << v << " -> " << text;
  }
}

// The result of reading, or the message of the ParseError it threw.
template <typename Read>
auto Outcome(Read read, const std::string& text) {
  using Result = decltype(read(text));
  // The unnamed struct lets the value's type follow Result. The value stays empty when reading
  // threw, and the error stays empty when it did not.
  struct {
    std::optional<Result> value;
    std::string error;
  } outcome;
  try {
    outcome.value = read(text);
  } catch (const ParseError& e) {
    outcome.error = e.what();
  }
  return outcome;
}

TEST(DateTimeTextToMSecsTest, ReadsDatesWithOrWithoutATime) {
  struct Case {
    const char* text;
    int64_t value;
  };
  // Spaces may surround every number and separator, leading zeros are ignored, and a date alone
  // means midnight.
  const Case cases[] = {
      {"2006/06/04 01:00:00", 63'285'066'000'000},
      {"2006/6/4 1:0:0", 63'285'066'000'000},
      {" 2006 / 06 / 04  01 : 00 : 00 ", 63'285'066'000'000},
      {"2006/06/04", June4th2006},
      {"2006/06/04   ", June4th2006},
      {"2006/06/04 00:00:00", June4th2006},
      {"2000/02/29", DayNumber({2000, 2, 29}) * MSecsPerDay},
      {"0001/01/01", FirstMSecs},
      {"1/1/1", FirstMSecs},
      {"9999/12/31 23:59:59", LastMSecs - 999},
      {"000000000000000000000002006/06/04", June4th2006},
  };
  for (const Case& c : cases) {
    const auto outcome = Outcome(DateTimeTextToMSecs, c.text);
    // Comparing the optional with a plain value fails when nothing was read, and the streamed
    // error then shows the message that was thrown.
    EXPECT_EQ(outcome.value, c.value) << "'" << c.text << "': " << outcome.error;
  }
}

TEST(DateTimeTextToMSecsTest, RefusesAnythingElseNamingTheText) {
  // Refused are out-of-range fields, invalid days, a partial or missing date or time, trailing
  // text, fractional seconds, other separators including a tab, a leading plus, numbers too large
  // for an integer, and full-width digits.
  const char* const texts[] = {
      "",
      "   ",
      "2006/06/04 24:00:00",
      "2006/06/04 01:60:00",
      "2006/06/04 01:00:60",
      "2006/02/29 00:00:00",
      "1900/02/29",
      "0000/01/01",
      "10000/01/01",
      "2006/13/01",
      "2006/00/01",
      "2006/06/00",
      "2006/06/31",
      "2006/06",
      "2006/06/",
      "2006-06-04",
      "06/04",
      "2006/06/04 01:00",
      "2006/06/04 01:00:00 x",
      "2006/06/04 01:00:00.5",
      "2006/06/04 1:00:00 PM",
      "2006/06/04T01:00:00",
      "01:00:00",
      "+2006/06/04",
      "2006/06/04\t01:00:00",
      "99999999999999999999999999/06/04",
      "2006/06/04 99999999999999999999999:00:00",
      "２００６/06/04",
  };
  for (const char* text : texts) {
    const auto outcome = Outcome(DateTimeTextToMSecs, text);
    EXPECT_FALSE(outcome.value.has_value()) << "'" << text << "'";
    EXPECT_EQ(outcome.error, "'" + std::string(text) + "' は日付または時刻ではありません");
  }
}

TEST(DateAndTimeTextTest, WriteTheFixedPatterns) {
  EXPECT_EQ(DateToText({2006, 6, 4}), "2006/06/04");
  EXPECT_EQ(DateToText({1, 1, 1}), "0001/01/01");
  EXPECT_EQ(TimeToText({.hour = 1, .minute = 2, .second = 3, .millisecond = 999}), "01:02:03");
  EXPECT_EQ(TimeToText({.hour = 23, .minute = 59, .second = 59}), "23:59:59");
}

TEST(DateAndTimeTextTest, ReadBackWhatTheyWrite) {
  for (const port::CalendarDate date :
       {port::CalendarDate{1, 1, 1}, {2000, 2, 29}, {2006, 6, 4}, {9999, 12, 31}}) {
    EXPECT_EQ(TextToDate(DateToText(date)), date) << Show(date);
  }
  for (const port::TimeOfDay time :
       {port::TimeOfDay{},
        {.hour = 1, .minute = 2, .second = 3, .millisecond = 456},
        {.hour = 23, .minute = 59, .second = 59, .millisecond = 999}}) {
    // Times are written without milliseconds, so the text reads back as the same time with
    // millisecond zero.
    EXPECT_EQ(TextToTime(TimeToText(time)),
              (port::TimeOfDay{.hour = time.hour, .minute = time.minute, .second = time.second}))
        << TimeToText(time);
  }
}

TEST(TextToDateTest, TheDateMustCoverTheText) {
  struct Case {
    const char* text;
    std::optional<port::CalendarDate> date;
  };
  // Trailing and leading spaces are accepted, but nothing else may follow the date, not even the
  // start of a time.
  const Case cases[] = {
      {"2006/06/04", port::CalendarDate{2006, 6, 4}},
      {"2006/06/04 ", port::CalendarDate{2006, 6, 4}},
      {" 2006/6/4", port::CalendarDate{2006, 6, 4}},
      {"2006/06/04 0", std::nullopt},
      {"2006/06/04 01:00:00", std::nullopt},
      {"2006/02/29", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto outcome = Outcome(TextToDate, c.text);
    EXPECT_EQ(outcome.value, c.date) << "'" << c.text << "'";
    // An empty error means no exception was thrown. A refused text must carry the message that
    // names it.
    EXPECT_EQ(outcome.error, c.date ? "" : "'" + std::string(c.text) + "' は日付ではありません");
  }
}

TEST(TextToTimeTest, TheTimeMustCoverTheText) {
  struct Case {
    const char* text;
    std::optional<port::TimeOfDay> time;
  };
  // A time needs all three fields, and 24 is refused as an hour.
  const Case cases[] = {
      {"01:02:03", port::TimeOfDay{.hour = 1, .minute = 2, .second = 3}},
      {"1:2:3 ", port::TimeOfDay{.hour = 1, .minute = 2, .second = 3}},
      {"23:59:59", port::TimeOfDay{.hour = 23, .minute = 59, .second = 59}},
      {"24:00:00", std::nullopt},
      {"12:00", std::nullopt},
      {"2006/06/04 01:02:03", std::nullopt},
      {"01:02:03 x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto outcome = Outcome(TextToTime, c.text);
    EXPECT_EQ(outcome.value, c.time) << "'" << c.text << "'";
    EXPECT_EQ(outcome.error, c.time ? "" : "'" + std::string(c.text) + "' は時刻ではありません");
  }
}

}  // namespace

}  // namespace morvane
