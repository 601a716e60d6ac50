// The tray icon as the line shows it: a pie of the fraction of the period
// left, in the line's colour, and the line's time-left text as its tooltip,
// behind the timer's name when "--name" gave it one.
// Made at its first showing, so a desktop where it stays off never has one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "line/TimeLeft.h"
#include "port/Desktop.h"
#include "settings/Settings.h"

namespace morvane {

// How many pictures the pie has at this edge length: one step per pixel of
// its rim, so no two neighbouring steps look the same.
[[nodiscard]] int32_t PieSteps(int32_t size);

// A disc of size × size pixels (0xAARRGGBB), faint in colorBgr's colour,
// with the wedge of filled / steps from twelve o'clock clockwise solid.
[[nodiscard]] std::vector<uint32_t> DrawPie(int32_t size, int32_t filled, int32_t steps,
                                            uint32_t colorBgr);

class TrayView {
 public:
  // timerName: empty for the program's own timer.
  TrayView(port::LineWindow& window, std::string timerName)
      : window_(window), timerName_(std::move(timerName)) {}
  TrayView(const TrayView&) = delete;
  TrayView& operator=(const TrayView&) = delete;

  // Shown or hidden as the settings say, the period as the reading has it.
  // The picture is redrawn only when its step or colour changes; the
  // tooltip's text is worked out at most once each minute of the clock.
  void Show(const Settings& settings, const TimeLeftReading& reading);

 private:
  struct Picture {
    int32_t size = 0, filled = -1, steps = 0;
    uint32_t colorBgr = 0;
    bool operator==(const Picture&) const = default;
  };

  port::LineWindow& window_;
  std::string timerName_;
  std::unique_ptr<port::TrayIcon> icon_;
  bool visible_ = false;
  Picture drawn_;
  int32_t size_ = 0;
  int64_t toolTipMinute_ = -1;
  std::string toolTip_;
};

}  // namespace morvane
