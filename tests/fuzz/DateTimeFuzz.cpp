// The date-time text reader: any text is read or refused with the
// conversion error; a text it reads names a real instant, whose own text
// reads back as the same instant.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/ParseError.h"
#include "time/MSecs.h"

namespace morvane {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const int64_t value = DateTimeTextToMSecs(text);
    if (DateTimeTextToMSecs(MSecsToDateTimeText(value)) != value) std::abort();
  } catch (const ParseError&) {
  }
  try {
    const port::CalendarDate date = TextToDate(text);
    if (!IsValidDate(date.year, date.month, date.day)) std::abort();
    if (TextToDate(DateToText(date)) != date) std::abort();
  } catch (const ParseError&) {
  }
  try {
    const port::TimeOfDay time = TextToTime(text);
    if (TextToTime(TimeToText(time)) != time) std::abort();
  } catch (const ParseError&) {
  }
  return 0;
}

}  // namespace morvane
