/*
 * Turns the desktop's display list into menu captions and finds which display carries the line.
 * The lookup tries the chosen name first, then the primary display, then the first in the list.
 */
#include "line/Displays.h"

#include <algorithm>

#include "text/IntConv.h"
#include "text/Texts.h"
#include "time/Int32.h"

namespace morvane {

std::string DisplayCaption(std::size_t position, const port::Display& display) {
  const port::Rect& s = display.screen;
  return texts::menu::Display(static_cast<int32_t>(position), WrappingSub(s.right, s.left),
                              WrappingSub(s.bottom, s.top), display.primary);
}

std::optional<std::size_t> DisplayInUse(const std::vector<port::Display>& displays,
                                        const std::string& chosen) {
  if (displays.empty()) return std::nullopt;
  // An empty chosen name matches nothing, so a user who never chose a display lands on the primary
  // one, even if some display has an empty name.
  const auto named = [&](const port::Display& d) { return !chosen.empty() && d.name == chosen; };
  auto found = std::find_if(displays.begin(), displays.end(), named);
  if (found == displays.end()) {
    found = std::find_if(displays.begin(), displays.end(),
                         [](const port::Display& d) { return d.primary; });
  }
  // A desktop that names no primary display has its first one as primary.
  if (found == displays.end()) return 0;
  return static_cast<std::size_t>(found - displays.begin());
}

}  // namespace morvane
