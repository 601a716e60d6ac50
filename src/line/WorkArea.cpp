#include "line/WorkArea.h"

#include "time/Int32.h"

WorkArea::Reading WorkArea::Read() const {
  if (chosenDisplay_.empty()) return {desktop_.WorkArea(), false};
  if (const std::optional<port::Rect> chosen = desktop_.WorkAreaOf(chosenDisplay_)) {
    return {*chosen, false};
  }
  return {desktop_.WorkArea(), true};
}

int32_t WorkArea::Width() const {
  const port::Rect area = Rect();
  return WrappingSub(area.right, area.left);
}

int32_t WorkArea::Height() const {
  const port::Rect area = Rect();
  return WrappingSub(area.bottom, area.top);
}
