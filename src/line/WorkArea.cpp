#include "line/WorkArea.h"

#include "time/Int32.h"

int32_t WorkArea::Width() const {
  const port::Rect area = Rect();
  return WrappingSub(area.right, area.left);
}

int32_t WorkArea::Height() const {
  const port::Rect area = Rect();
  return WrappingSub(area.bottom, area.top);
}
