// The displays as Qt knows them, in device pixels. Kept, and brought up to
// date by Qt's notices of a change (a display plugged in or out, a new
// primary one, a panel that came or went): the line asks for its work area
// at every tick, and asking the X server each time would cost a round trip.
#pragma once

#include <QObject>
#include <vector>

#include "port/Desktop.h"

class QScreen;

namespace morvane {

class QtDisplays final : public QObject {
 public:
  QtDisplays();

  [[nodiscard]] const std::vector<port::Display>& All() const { return displays_; }

 private:
  void Watch(QScreen* screen);
  void Refresh();

  std::vector<port::Display> displays_;
};

}  // namespace morvane
