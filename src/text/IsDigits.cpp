/*
 * Checks that a text is a non-empty run of ASCII digits only.
 */
#include "text/IsDigits.h"

#include <algorithm>

namespace morvane {

bool IsDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace morvane
