/*
 * Converts between millisecond values, calendar dates, times of day and their texts. Dates map to
 * day numbers through the days-from-1970 algorithm shifted by the day number of 1970, and back
 * through its inverse. TextReader reads digit fields separated by '/' or ':' and skips spaces.
 * ReadDate and ReadTime validate the fields, and the public parsers then require the whole text to
 * be consumed.
 */
#include "time/MSecs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "text/ParseError.h"
#include "text/Texts.h"

namespace morvane {

namespace {

// FirstDay is 1 and LastDay is 3,652,059, because MaxMSecs ends one millisecond before day
// 3,652,060.
constexpr int64_t FirstDay = MinMSecs / MSecsPerDay;  // 0001/01/01
constexpr int64_t LastDay = MaxMSecs / MSecsPerDay;   // 9999/12/31
constexpr int64_t DayNumberOf1970 = MSecsOf1970 / MSecsPerDay;

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970/01/01 in 400-year eras (H. Hinnant's algorithm), valid for
// any year a 32-bit int can hold.
int64_t DaysFrom1970(int64_t y, int64_t m, int64_t d) {
  // Counting years from March puts the leap day at the end of the year. Trace for 1970/01/01: y =
  // 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135,080, and 584,388 + 135,080 - 719,468 =
  // 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146'097 + dayOfEra - 719'468;
}

// Any field value above this is out of range for every field, so digits
// beyond it need not be counted.
constexpr int FieldCeiling = 100'000;

class TextReader {
 public:
  explicit TextReader(const std::string& text) : text_(text) {}

  [[nodiscard]] bool AtEnd() {
    SkipSpaces();
    return pos_ == text_.size();
  }

  // Three digit fields separated by `separator`, spaces around each skipped.
  [[nodiscard]] std::optional<std::array<int, 3>> ReadTriple(char separator) {
    std::array<int, 3> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // A separator is required only between fields, so no separator may lead or trail.
      if (i > 0 && !ReadChar(separator)) return std::nullopt;
      const std::optional<int> field = ReadField();
      if (!field) return std::nullopt;
      fields[i] = *field;
    }
    return fields;
  }

 private:
  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  bool ReadChar(char c) {
    SkipSpaces();
    if (pos_ == text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  std::optional<int> ReadField() {
    SkipSpaces();
    const std::size_t start = pos_;
    int value = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // Clamping at the ceiling keeps the int from overflowing on long digit runs, and range
      // checks still reject the value. Leading zeros are accepted, so "0012" reads as 12.
      value = std::min(value * 10 + (text_[pos_] - '0'), FieldCeiling);
      ++pos_;
    }
    if (pos_ == start) return std::nullopt;
    return value;
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

std::optional<port::CalendarDate> ReadDate(TextReader& reader) {
  const auto f = reader.ReadTriple('/');
  if (!f || !IsValidDate((*f)[0], (*f)[1], (*f)[2])) return std::nullopt;
  return port::CalendarDate{.year = (*f)[0], .month = (*f)[1], .day = (*f)[2]};
}

std::optional<port::TimeOfDay> ReadTime(TextReader& reader) {
  const auto f = reader.ReadTriple(':');
  // Fields hold only digits, so they are never negative and only upper bounds need checking.
  if (!f || (*f)[0] > 23 || (*f)[1] > 59 || (*f)[2] > 59) return std::nullopt;
  return port::TimeOfDay{.hour = (*f)[0], .minute = (*f)[1], .second = (*f)[2]};
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

int64_t DayNumber(const port::CalendarDate& date) {
  return DaysFrom1970(date.year, date.month, date.day) + DayNumberOf1970;
}

port::CalendarDate DateOfDayNumber(int64_t day) {
  // Shifts to days counted from 0000/03/01. Trace for day 719,163: z = 719,468, era 4, dayOfEra
  // 135,080, yearOfEra 369, dayOfYear 306, mp 10, giving day 1, month 1 and year 369 + 1600 + 1 =
  // 1970.
  const int64_t z = std::clamp(day, FirstDay, LastDay) - DayNumberOf1970 + 719'468;
  const int64_t era = z / 146'097;  // z > 0 throughout the valid range
  const int64_t dayOfEra = z - era * 146'097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int d = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yearOfEra + era * 400 + (m <= 2));
  return {.year = y, .month = m, .day = d};
}

port::TimeOfDay TimeOfDayOf(int64_t value) {
  // After the clamp the value is positive, so % yields the millisecond of the day, below
  // 86,400,000, which fits an int.
  const auto msecs = static_cast<int>(std::clamp(value, MinMSecs, MaxMSecs) % MSecsPerDay);
  return {.hour = msecs / 3'600'000,
          .minute = msecs / 60'000 % 60,
          .second = msecs / 1000 % 60,
          .millisecond = msecs % 1000};
}

std::string MSecsToDateTimeText(int64_t value) {
  const int64_t v = std::clamp(value, MinMSecs, MaxMSecs);
  const port::TimeOfDay time = TimeOfDayOf(v);
  std::string text = DateToText(DateOfDayNumber(v / MSecsPerDay));
  // Milliseconds are dropped and midnight shows as the date alone, which the reader takes back as
  // 00:00:00.
  if (time.hour != 0 || time.minute != 0 || time.second != 0) text += " " + TimeToText(time);
  return text;
}

int64_t DateTimeTextToMSecs(const std::string& text) {
  TextReader reader(text);
  const std::optional<port::CalendarDate> date = ReadDate(reader);
  if (!date) throw ParseError(texts::error::NotDateOrTime(text));
  port::TimeOfDay time;
  // Without a time part the default TimeOfDay, midnight, stands.
  if (!reader.AtEnd()) {
    const std::optional<port::TimeOfDay> read = ReadTime(reader);
    if (!read || !reader.AtEnd()) throw ParseError(texts::error::NotDateOrTime(text));
    time = *read;
  }
  // 1000LL widens the sum to 64 bits before the add. "0001/01/01" gives day 1, that is 86,400,000,
  // which is MinMSecs.
  return DayNumber(*date) * MSecsPerDay +
         ((time.hour * 60 + time.minute) * 60 + time.second) * 1000LL;
}

std::string DateToText(const port::CalendarDate& date) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", date.year, date.month, date.day);
  return buffer;
}

std::string TimeToText(const port::TimeOfDay& time) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", time.hour, time.minute, time.second);
  return buffer;
}

port::CalendarDate TextToDate(const std::string& text) {
  TextReader reader(text);
  const std::optional<port::CalendarDate> date = ReadDate(reader);
  // Trailing text after a valid date is rejected here, unlike within DateTimeTextToMSecs, where a
  // time may follow.
  if (!date || !reader.AtEnd()) throw ParseError(texts::error::NotDate(text));
  return *date;
}

port::TimeOfDay TextToTime(const std::string& text) {
  TextReader reader(text);
  const std::optional<port::TimeOfDay> time = ReadTime(reader);
  if (!time || !reader.AtEnd()) throw ParseError(texts::error::NotTime(text));
  return *time;
}

}  // namespace morvane
