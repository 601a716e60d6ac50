// A date-time text's millisecond value, read again only when the text
// changed: the line's tick needs the start hundreds of times a second, while
// its text changes only with a new start.
#pragma once

#include <cstdint>
#include <string>

namespace morvane {

class DateTimeTextCache {
 public:
  // DateTimeTextToMSecs(text); throws as it does, and keeps nothing then.
  [[nodiscard]] int64_t MSecs(const std::string& text);

 private:
  std::string text_;
  int64_t msecs_ = 0;
  bool valid_ = false;
};

}  // namespace morvane
