#include "line/EdgeAnchoring.h"

#include <algorithm>

namespace morvane {

namespace {

struct AxisAnchoring {
  bool fromFarEdge;
  int32_t margin;
};

// One axis: the line runs from start over size within [areaStart, areaEnd).
AxisAnchoring AnchorOnAxis(int32_t start, int32_t size, int32_t areaStart, int32_t areaEnd) {
  const int64_t end = int64_t{start} + size;
  if (start != areaStart && end == areaEnd) return {true, 0};
  return {false, static_cast<int32_t>(int64_t{start} - areaStart)};
}

}  // namespace

EdgeAnchoring AnchorInWorkArea(const port::Bounds& line, const port::Rect& workArea) {
  const int32_t width = std::max(line.width, 0);
  const int32_t height = std::max(line.height, 0);
  const AxisAnchoring across = AnchorOnAxis(line.left, width, workArea.left, workArea.right);
  const AxisAnchoring down = AnchorOnAxis(line.top, height, workArea.top, workArea.bottom);
  EdgeAnchoring anchoring;
  anchoring.left = !across.fromFarEdge;
  anchoring.right = across.fromFarEdge;
  anchoring.top = !down.fromFarEdge;
  anchoring.bottom = down.fromFarEdge;
  (across.fromFarEdge ? anchoring.marginRight : anchoring.marginLeft) = across.margin;
  (down.fromFarEdge ? anchoring.marginBottom : anchoring.marginTop) = down.margin;
  anchoring.width = width;
  anchoring.height = height;
  return anchoring;
}

}  // namespace morvane
