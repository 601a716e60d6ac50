// The displays as the display submenu lists them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "port/Desktop.h"

namespace morvane {

// texts::menu::Display of the 1-based position, the display's full size and
// whether it is the primary one.
[[nodiscard]] std::string DisplayCaption(std::size_t position, const port::Display& display);

// Which of the displays carries the line: the chosen one, or the primary one
// when none is chosen or the chosen one is away; nullopt without displays.
[[nodiscard]] std::optional<std::size_t> DisplayInUse(const std::vector<port::Display>& displays,
                                                      const std::string& chosen);

}  // namespace morvane
