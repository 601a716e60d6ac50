// The arithmetic of one tick: how long the line is and where it goes, and how
// often the tick has to run. Pure functions; the tick supplies the readings.
#pragma once

#include <cstdint>

#include "port/Desktop.h"
#include "time/Rounding.h"

namespace morvane {

// Longest line ever placed. Past any real display, and small enough that the
// 32-bit window arithmetic cannot overflow; a longer line (a start far ahead)
// looks the same on screen.
inline constexpr int32_t MaxLineLength = 32767;

// Tick interval while the line cannot shrink (no period, no work area): often
// enough to notice a fixed setting or a returning display, rare enough to cost
// nothing.
inline constexpr int32_t IdleTickInterval = 1000;

// Length in pixels: extent * (1 - elapsed / period), rounded; above the extent
// while the start lies ahead, 0 or below once the period is over.
[[nodiscard]] int64_t LineLength(long double elapsed, long double period, int32_t extent);

struct LineSettings {
  bool horizontal = true;         // along the width of the work area
  bool leftOrTopEndStays = true;  // else the right (bottom) end stays at the edge
  int32_t top = 0, height = 0;    // a horizontal line's position and thickness
  int32_t left = 0, width = 0;    // a vertical line's position and thickness
};

// The line moved across onto the work area where its stored position lies
// off it: the primary display standing in for a chosen one that is away.
[[nodiscard]] LineSettings KeptOnWorkArea(const LineSettings& line, const port::Rect& workArea);

// Window bounds of a line of the given length along the work area's edge.
// Lengths of 0 or below give an empty window.
[[nodiscard]] port::Bounds LinePlacement(const LineSettings& line, const port::Rect& workArea,
                                         int64_t length);

// The time in which the line shrinks by a fifth of a pixel, in whole
// milliseconds: at least 1, at most the largest 32-bit interval.
[[nodiscard]] int32_t TickInterval(long double period, int32_t extent);

}  // namespace morvane
