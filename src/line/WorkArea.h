// Where the work area of the line's display lies: the chosen display's, or
// the primary one's when none is chosen or the chosen one is away. Holds
// nothing but the choice: every call asks the desktop, so a moved taskbar or
// an unplugged display reaches the line at its next tick.
#pragma once

#include <cstdint>
#include <string>

#include "port/Desktop.h"

namespace morvane {

class WorkArea {
 public:
  // chosenDisplay: the setting, read at every call; empty for the primary.
  WorkArea(port::Desktop& desktop, const std::string& chosenDisplay)
      : desktop_(desktop), chosenDisplay_(chosenDisplay) {}
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  struct Reading {
    port::Rect rect;
    // A display is chosen but away, so the rectangle is the primary one's.
    bool fellBack = false;
  };
  [[nodiscard]] Reading Read() const;
  [[nodiscard]] port::Rect Rect() const { return Read().rect; }
  [[nodiscard]] int32_t Width() const;
  [[nodiscard]] int32_t Height() const;

 private:
  port::Desktop& desktop_;
  const std::string& chosenDisplay_;
};

}  // namespace morvane
