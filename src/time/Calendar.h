// A date and a time of day as the calendar and the clock show them. They
// cross the desktop port (the start dialog's pickers) and the time values
// read and write them, so they live down here.
#pragma once

namespace morvane::port {

struct CalendarDate {
  int year = 1, month = 1, day = 1;
  bool operator==(const CalendarDate&) const = default;
};

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  bool operator==(const TimeOfDay&) const = default;
};

}  // namespace morvane::port
