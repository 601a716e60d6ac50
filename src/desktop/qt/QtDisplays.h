// The displays as Qt knows them, in device pixels. Kept, and brought up to
// date by Qt's notices of a change (a display plugged in or out, a new
// primary one, a panel that came or went): the line asks for its work area
// at every tick, and asking the X server each time would cost a round trip.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "port/Desktop.h"

class QScreen;

namespace morvane {

class QtDisplays final : public QObject {
 public:
  QtDisplays();

  [[nodiscard]] const std::vector<port::Display>& All() const { return displays_; }
  // Names each display from here on by what this gives for its screen, where
  // it gives a name (the Wayland compositor's outputs, whose names XWayland
  // does not pass on).
  void NameBy(std::function<std::string(const port::Rect& screen)> name);

 private:
  void Watch(QScreen* screen);
  void Refresh();

  std::vector<port::Display> displays_;
  std::function<std::string(const port::Rect& screen)> name_;
};

}  // namespace morvane
