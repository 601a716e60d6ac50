/*
 * Translates a line window's device-pixel bounds into edge anchoring for a layer surface, and
 * converts between device and desktop pixels. AnchorInWorkArea picks, per axis, the edge that
 * holds the line and its margin. InDesktopPixels divides that result by the scale for the desktop.
 * InDevicePixels scales a display the desktop reports back up to device pixels.
 */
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
  // The end is summed in 64 bits. Example: area [0, 1920), a line at 1800 of size 120 ends at 1920
  // and is held to the far edge with margin 0. A line at 0 of size 1920 starts at the near edge
  // and keeps margin 0 from it.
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

EdgeAnchoring InDesktopPixels(const EdgeAnchoring& devicePixels, int32_t scale) {
  const int32_t s = std::max(scale, 1);
  const auto margin = [s](int32_t m) {
    // Negative margins also round toward minus infinity: at scale 2, 5 becomes 2 and -5 becomes
    // -3, since (5 + 1) / 2 is 3.
    return static_cast<int32_t>(m >= 0 ? m / s : -((int64_t{-m} + s - 1) / s));
  };
  const auto size = [s](int32_t n) {
    // Rounds half up in 64 bits and lifts any nonzero size to at least 1. At scale 3, 4 becomes 1
    // and 5 becomes 2, while 1 would round to 0 and is lifted to 1.
    return n == 0 ? 0 : std::max<int32_t>(static_cast<int32_t>((int64_t{n} + s / 2) / s), 1);
  };
  EdgeAnchoring scaled = devicePixels;
  scaled.marginLeft = margin(devicePixels.marginLeft);
  scaled.marginTop = margin(devicePixels.marginTop);
  scaled.marginRight = margin(devicePixels.marginRight);
  scaled.marginBottom = margin(devicePixels.marginBottom);
  scaled.width = size(devicePixels.width);
  scaled.height = size(devicePixels.height);
  return scaled;
}

port::Display InDevicePixels(const port::Display& desktopPixels, int32_t scale) {
  const int64_t s = std::max(scale, 1);
  const port::Rect& screen = desktopPixels.screen;
  const auto x = [&](int32_t v) {
    // The product is taken in 64 bits through s before the cast back. Example: scale 2,
    // screen.left 1920, v 2880 gives 1920 + 960 * 2 = 3840.
    return static_cast<int32_t>(screen.left + (v - screen.left) * s);
  };
  const auto y = [&](int32_t v) { return static_cast<int32_t>(screen.top + (v - screen.top) * s); };
  port::Display scaled = desktopPixels;
  scaled.screen = {x(screen.left), y(screen.top), x(screen.right), y(screen.bottom)};
  const port::Rect& area = desktopPixels.workArea;
  scaled.workArea = {x(area.left), y(area.top), x(area.right), y(area.bottom)};
  return scaled;
}

}  // namespace morvane
