#pragma once

#include <string>
#include <vector>

#include "line/LineTimer.h"

namespace morvane {

// The first argument after a leading "--name NAME", when it is a whole number
// in the 32-bit range, is the period in seconds; anything else is ignored
// without a word.
void ApplyCommandLine(const std::vector<std::string>& arguments, LineTimer& line);

}  // namespace morvane
