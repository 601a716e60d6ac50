// The program's title: the program file's name up to its first ".", every
// character after the first in lower case. It captions every message box and
// names the program to the desktop; worked out once, at start-up.
#pragma once

#include <string>

namespace morvane {

[[nodiscard]] std::string ProgramTitle(const std::string& programFilePath);

}  // namespace morvane
