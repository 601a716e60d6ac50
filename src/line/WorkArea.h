// Where the work area of the primary display lies. Holds nothing: every call
// asks the desktop afresh, so a moved taskbar reaches the line at its next tick.
#pragma once

#include <cstdint>

#include "platform/Desktop.h"

class WorkArea {
 public:
  explicit WorkArea(port::Desktop& desktop) : FDesktop(desktop) {}
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  [[nodiscard]] int32_t WorkAreaLeft() const { return FDesktop.WorkArea().left; }
  [[nodiscard]] int32_t WorkAreaTop() const { return FDesktop.WorkArea().top; }
  [[nodiscard]] int32_t WorkAreaRight() const { return FDesktop.WorkArea().right; }
  [[nodiscard]] int32_t WorkAreaBottom() const { return FDesktop.WorkArea().bottom; }
  [[nodiscard]] int32_t WorkAreaWidth() const;
  [[nodiscard]] int32_t WorkAreaHeight() const;

 private:
  port::Desktop& FDesktop;
};

// The one work-area object of the running program.
extern WorkArea* Monitor;
