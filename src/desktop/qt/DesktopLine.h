// A line window as the rest of the Qt desktop sees it, whichever kind it is
// (the X11 window or the layer surface).
#pragma once

#include "port/Desktop.h"

class QObject;
class QSystemTrayIcon;
class QWidget;

namespace morvane {

class DesktopLine : public port::LineWindow {
 public:
  // The tray icon while one shows, for a notice from it.
  [[nodiscard]] virtual QSystemTrayIcon* ShownTrayIcon() const = 0;
  // The Qt window that the boxes belong to.
  [[nodiscard]] virtual QWidget& BoxOwner() = 0;
  // The Qt object whose life is the line's.
  [[nodiscard]] virtual QObject& Object() = 0;
};

}  // namespace morvane
