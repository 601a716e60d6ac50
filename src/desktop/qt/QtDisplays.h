// The displays as Qt knows them, in device pixels. Kept, and brought up to
// date by Qt's notices of a change (a display plugged in or out, a new
// primary one, a panel that came or went): the line asks for its work area
// at every tick, and asking the X server each time would cost a round trip.
#pragma once

#include <QObject>
#include <optional>
#include <string_view>
#include <vector>

#include "desktop/Desktop.h"

class QScreen;

class QtDisplays final : public QObject {
 public:
  QtDisplays();

  [[nodiscard]] const std::vector<port::Display>& All() const { return displays_; }
  [[nodiscard]] port::Rect PrimaryWorkArea() const { return primaryWorkArea_; }
  [[nodiscard]] std::optional<port::Rect> WorkAreaOf(std::string_view name) const;

 private:
  void Watch(QScreen* screen);
  void Refresh();

  std::vector<port::Display> displays_;
  port::Rect primaryWorkArea_;
};
