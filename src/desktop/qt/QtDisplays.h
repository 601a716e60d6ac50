// The displays as Qt knows them, in device pixels. Kept, and brought up to
// date by Qt's notices of a change (a display plugged in or out, a new
// primary one, a panel that came or went): the line asks for its work area
// at every tick, and asking the X server each time would cost a round trip.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "port/Desktop.h"

class QScreen;

namespace morvane {

class QtDisplays final : public QObject {
 public:
  QtDisplays();

  [[nodiscard]] const std::vector<port::Display>& All() const { return displays_; }
  // A display as the Wayland compositor knows it, which XWayland does not
  // pass on: its output's name, and its scale, for which XWayland's pixels
  // are the compositor's and not the device's.
  struct Output {
    std::string name;
    int32_t scale = 1;
    // The size of the area the bars leave, in the compositor's pixels; 0
    // while unknown. Its corner lies where the screen's is: the compositor
    // places what lies in it, so only its size counts.
    int32_t workAreaWidth = 0, workAreaHeight = 0;
  };
  using Outputs = std::function<std::optional<Output>(const port::Rect& screen)>;
  // Gives each display from here on the name and the device pixels of its
  // output, where outputs gives one.
  void DescribeBy(Outputs outputs);
  // Reads the displays again, for a change that Qt does not tell.
  void Refresh();

 private:
  void Watch(QScreen* screen);

  std::vector<port::Display> displays_;
  Outputs outputs_;
};

}  // namespace morvane
