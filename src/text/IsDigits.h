#pragma once

#include <string>

namespace morvane {

// True for a non-empty text made only of the ASCII digits "0" to "9".
[[nodiscard]] bool IsDigits(const std::string& text);

}  // namespace morvane
