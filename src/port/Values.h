// The plain values of the screen that cross the desktop port: rectangles
// and displays.
#pragma once

#include <cstdint>
#include <string>

namespace morvane::port {

// A rectangle of the screen; right and bottom are exclusive.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

struct Bounds {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Bounds&) const = default;
};

// One display of the desktop, in device pixels.
struct Display {
  // Stable across restarts where the desktop gives such a name: the xrandr
  // output or monitor name, the Win32 device name ("\\.\DISPLAY2").
  std::string name;
  bool primary = false;
  Rect screen;    // the whole display
  Rect workArea;  // less the taskbar and docked bars
  bool operator==(const Display&) const = default;
};

}  // namespace morvane::port
