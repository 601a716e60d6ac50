// A line's bounds in the terms of a surface that the desktop places itself
// along the edges of a work area (a Wayland layer surface): which edges
// hold it and how far it lies from each. The desktop then keeps it inside
// whatever area its bars leave, so the line keeps its distance from the
// work area's edge however that area lies on the screen.
#pragma once

#include <cstdint>

#include "port/Values.h"

namespace morvane {

struct EdgeAnchoring {
  // The edges the line is held to: always one of left and right and one of
  // top and bottom.
  bool left = true, top = true, right = false, bottom = false;
  // From the edges the line is held to; 0 for the others.
  int32_t marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  int32_t width = 0, height = 0;  // 0 or above
  bool operator==(const EdgeAnchoring&) const = default;
};

// A line ending at the right (bottom) edge of the work area and not starting
// at its left (top) edge is held to the right (bottom), so that it keeps
// that end where the desktop's idea of the area's size differs from the
// one given; every other line is held to the top and the left.
[[nodiscard]] EdgeAnchoring AnchorInWorkArea(const port::Bounds& line, const port::Rect& workArea);

// Such a desktop takes sizes and margins in its own pixels, scale device
// pixels each (scale >= 1). Margins are rounded down, sizes to the nearest,
// and a size is never below one pixel: at scale 2 a line one device pixel
// thick is two.
[[nodiscard]] EdgeAnchoring InDesktopPixels(const EdgeAnchoring& devicePixels, int32_t scale);

// A display that the desktop gives in its own pixels, in device pixels as
// the core sees every display: its corner stays where it is, its extent
// and the work area within it grow by the scale.
[[nodiscard]] port::Display InDevicePixels(const port::Display& desktopPixels, int32_t scale);

}  // namespace morvane
