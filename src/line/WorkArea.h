// Where the work area of the primary display lies. Holds nothing: every call
// asks the desktop afresh, so a moved taskbar reaches the line at its next tick.
#pragma once

#include <cstdint>

#include "desktop/Desktop.h"

class WorkArea {
 public:
  explicit WorkArea(port::Desktop& desktop) : desktop_(desktop) {}
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  [[nodiscard]] port::Rect Rect() const { return desktop_.WorkArea(); }
  [[nodiscard]] int32_t Width() const;
  [[nodiscard]] int32_t Height() const;

 private:
  port::Desktop& desktop_;
};
