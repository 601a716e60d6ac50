// Millisecond values: day number * 86,400,000 + millisecond of the local day,
// with 0001/01/01 as day 1; local wall-clock time without time zone.
// Date-time texts: "yyyy/mm/dd hh:mm:ss", or the date alone for an instant
// less than one second after midnight.
#pragma once

#include <cstdint>
#include <string>

#include "time/Calendar.h"

namespace morvane {

inline constexpr int64_t MSecsPerDay = 86'400'000;
// The valid range: 0001/01/01 00:00:00.000 to 9999/12/31 23:59:59.999.
inline constexpr int64_t MinMSecs = MSecsPerDay;
inline constexpr int64_t MaxMSecs = 3'652'060 * MSecsPerDay - 1;
// 1970/01/01 00:00:00.000, where UTC readings count from.
inline constexpr int64_t MSecsOf1970 = 719'163 * MSecsPerDay;

// Day number of a calendar date (0001/01/01 is day 1, proleptic Gregorian).
// Meaningful for valid dates; any other date still gives some number.
[[nodiscard]] int64_t DayNumber(const port::CalendarDate& date);
// Day numbers outside the valid range give 0001/01/01 or 9999/12/31.
[[nodiscard]] port::CalendarDate DateOfDayNumber(int64_t day);
[[nodiscard]] bool IsValidDate(int year, int month, int day);

// The time of day of a millisecond value, milliseconds included.
[[nodiscard]] port::TimeOfDay TimeOfDayOf(int64_t value);

// The second that has begun, never the next one. Values outside the valid
// range (0001/01/01 00:00:00.000 to 9999/12/31 23:59:59.999) are clamped into
// it, since no text can name them.
[[nodiscard]] std::string MSecsToDateTimeText(int64_t value);

// Reading: year/month/day and hour:minute:second, each field one or more
// decimal digits, spaces around fields and separators skipped; nothing else is
// accepted (no two-digit years, no fractions, no AM/PM).
// A date alone is that date at 00:00:00; a date, a space and a time otherwise.
// Throws ParseError texts::error::NotDateOrTime.
[[nodiscard]] int64_t DateTimeTextToMSecs(const std::string& text);

[[nodiscard]] std::string DateToText(const port::CalendarDate& date);
[[nodiscard]] std::string TimeToText(const port::TimeOfDay& time);
// Throws ParseError texts::error::NotDate.
[[nodiscard]] port::CalendarDate TextToDate(const std::string& text);
// Throws ParseError texts::error::NotTime.
[[nodiscard]] port::TimeOfDay TextToTime(const std::string& text);

}  // namespace morvane
