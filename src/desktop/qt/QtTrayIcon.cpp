#include "QtTrayIcon.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

namespace morvane {

namespace {
qreal DevicePixelRatio() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}
}  // namespace

QtTrayIcon::QtTrayIcon(std::function<void()> openMenu) {
  // Either button opens the menu, as most tray timers do: the line's menu is
  // all the program has to offer.
  QObject::connect(&icon_, &QSystemTrayIcon::activated,
                   [openMenu = std::move(openMenu)](QSystemTrayIcon::ActivationReason reason) {
                     if (reason == QSystemTrayIcon::Context || reason == QSystemTrayIcon::Trigger) {
                       openMenu();
                     }
                   });
}

int32_t QtTrayIcon::PictureSize() {
  // An XEmbed tray gives the icon a window of the tray's size; a
  // StatusNotifierItem host scales what it gets, so the style's small icon
  // size serves there.
  const QRect shown = icon_.geometry();
  const int logical = shown.isValid()
                          ? std::min(shown.width(), shown.height())
                          : QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
  return static_cast<int32_t>(std::lround(logical * DevicePixelRatio()));
}

void QtTrayIcon::SetVisible(bool visible) { icon_.setVisible(visible); }

void QtTrayIcon::SetPicture(const std::vector<uint32_t>& pixels, int32_t size) {
  QImage image(reinterpret_cast<const uchar*>(pixels.data()), size, size,
               size * static_cast<int>(sizeof(uint32_t)), QImage::Format_ARGB32);
  QPixmap pixmap = QPixmap::fromImage(image);  // a deep copy: pixels goes
  pixmap.setDevicePixelRatio(DevicePixelRatio());
  icon_.setIcon(QIcon(pixmap));
}

void QtTrayIcon::SetToolTip(const std::string& text) {
  icon_.setToolTip(QString::fromStdString(text));
}

}  // namespace morvane
