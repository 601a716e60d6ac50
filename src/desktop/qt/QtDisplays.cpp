/*
 * Keeps the displays in device pixels and rebuilds the whole list in Refresh when Qt reports a
 * screen added or removed, a changed geometry or work area, or a new primary screen. Each record
 * starts from Qt's geometry scaled by the screen's pixel ratio. Once DescribeBy gives an Outputs
 * callback, each display it matches takes that output's name, work area size and scale.
 */
#include "QtDisplays.h"

#include <QGuiApplication>
#include <QScreen>

#include "X11.h"
#include "line/EdgeAnchoring.h"

namespace morvane {

namespace {

// Turns position and size into edges, with right and bottom exclusive: QRect(10, 20, 100, 50)
// gives {10, 20, 110, 70}.
port::Rect PortRect(const QRect& r) {
  return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

// Qt keeps a screen's top-left corner unscaled and scales its size.
QRect DeviceGeometry(const QScreen& screen) {
  const QRect logical = screen.geometry();
  // At ratio 1.5, a logical 1280x720 screen at (1920, 0) becomes 1920x1080, still at (1920, 0).
  return {logical.topLeft(), (QSizeF(logical.size()) * screen.devicePixelRatio()).toSize()};
}

// On a scaled screen Qt's own pixels are rounded; the X server's work area
// within the screen is exact.
QRect DeviceWorkArea(const QScreen& screen) {
  if (screen.devicePixelRatio() == 1) return screen.availableGeometry();
  return x11::WorkArea(screen).value_or(screen.availableGeometry());
}

}  // namespace

QtDisplays::QtDisplays() {
  for (QScreen* screen : QGuiApplication::screens()) Watch(screen);
  connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    Watch(screen);
    Refresh();
  });
  // Qt has taken the screen off its list before it tells.
  connect(qApp, &QGuiApplication::screenRemoved, this, &QtDisplays::Refresh);
  connect(qApp, &QGuiApplication::primaryScreenChanged, this, &QtDisplays::Refresh);
  Refresh();
}

void QtDisplays::Watch(QScreen* screen) {
  connect(screen, &QScreen::geometryChanged, this, &QtDisplays::Refresh);
  connect(screen, &QScreen::availableGeometryChanged, this, &QtDisplays::Refresh);
}

void QtDisplays::DescribeBy(Outputs outputs) {
  outputs_ = std::move(outputs);
  Refresh();
}

void QtDisplays::Refresh() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  displays_.clear();
  for (const QScreen* screen : QGuiApplication::screens()) {
    displays_.push_back({screen->name().toStdString(), screen == primary,
                         PortRect(DeviceGeometry(*screen)), PortRect(DeviceWorkArea(*screen))});
    // The callback is asked with the screen rectangle just stored; with no callback or no match,
    // Qt's description stands.
    const std::optional<Output> output =
        outputs_ ? outputs_(displays_.back().screen) : std::nullopt;
    if (output) {
      port::Display& display = displays_.back();
      // A zero size means the size is unknown, and the work area read earlier stays.
      if (output->workAreaWidth > 0 && output->workAreaHeight > 0) {
        display.workArea = {display.screen.left, display.screen.top,
                            display.screen.left + output->workAreaWidth,
                            display.screen.top + output->workAreaHeight};
      }
      display = InDevicePixels(display, output->scale);
      display.name = output->name;
    }
  }
}

}  // namespace morvane
