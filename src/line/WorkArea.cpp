/*
 * Finds the chosen display in the desktop's current list on every call and reports its work area,
 * and whether the choice fell back.
 */
#include "line/WorkArea.h"

#include "line/Displays.h"
#include "time/Int32.h"

namespace morvane {

WorkArea::Reading WorkArea::Read() const {
  const std::vector<port::Display>& displays = desktop_.Displays();
  const std::optional<std::size_t> inUse = DisplayInUse(displays, chosenDisplay_);
  // Counts as fallen back when a display was named but none was found, or the one in use carries
  // another name.
  const bool chosenAway =
      !chosenDisplay_.empty() && (!inUse || displays[*inUse].name != chosenDisplay_);
  // With no display in use, the rectangle is empty.
  if (!inUse) return {{}, chosenAway};
  return {displays[*inUse].workArea, chosenAway};
}

int32_t WorkArea::Width() const {
  const port::Rect area = Rect();
  return WrappingSub(area.right, area.left);
}

int32_t WorkArea::Height() const {
  const port::Rect area = Rect();
  return WrappingSub(area.bottom, area.top);
}

}  // namespace morvane
