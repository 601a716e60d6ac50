// The line: a frameless, stay-on-top top-level widget filled with the line's
// colour, with the commands' shortcuts and pop-up menu (QtLineMenu). It only
// translates between Qt and the port; every decision is the core's.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DesktopLine.h"
#include "QtLineDrag.h"
#include "QtLineMenu.h"
#include "QtLineToolTip.h"
#include "port/Desktop.h"

class QSystemTrayIcon;

namespace morvane {

class QtTrayIcon;

namespace x11 {
class KeptAbove;
class OwnPlacements;
class TrayAppears;
}  // namespace x11

class QtLineWindow final : public QWidget, public DesktopLine {
 public:
  // closed runs once the window has closed, to end the message loop.
  QtLineWindow(port::LineWindowEvents& events, const QString& title, std::function<void()> closed);
  ~QtLineWindow() override;

  void SetBounds(const port::Bounds& bounds) override;
  [[nodiscard]] port::Bounds GetBounds() const override;
  void SetColor(uint32_t colorBgr) override;
  void Show() override;
  void Close() override;
  void DragWithLeftButton() override;
  void ShowTaskbarButton(bool visible) override;
  void SetClickThrough(bool on) override;
  void SetToolTipText(const std::string& text) override;

  [[nodiscard]] port::LineMenu& Menu() override { return menu_; }
  [[nodiscard]] std::unique_ptr<port::TrayIcon> CreateTrayIcon() override;

  [[nodiscard]] QSystemTrayIcon* ShownTrayIcon() const override;
  [[nodiscard]] QWidget& BoxOwner() override { return *this; }
  [[nodiscard]] QObject& Object() override { return *this; }

 protected:
  [[nodiscard]] QPaintEngine* paintEngine() const override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void OpenMenu();
  void Place(const QRect& devicePixels);
  void PlaceAnew();
  void ApplyShape();

  port::LineWindowEvents& events_;
  std::function<void()> closed_;
  QtLineMenu menu_;
  QtLineToolTip toolTip_;
  QtLineDrag drag_;
  port::Bounds bounds_{1, 1, 1, 1};  // as the core set them
  QRect placed_{1, 1, 1, 1};         // where the line was put, in device pixels
  std::unique_ptr<x11::OwnPlacements> ownPlacements_;
  std::unique_ptr<x11::KeptAbove> keptAbove_;  // while click-through is on
  std::unique_ptr<x11::TrayAppears> trayAppears_;
  bool serverFilled_ = false;       // the X server paints the line
  bool sizeHintsReplaced_ = false;  // ours, not Qt's, since it last showed the window
  bool empty_ = false;
  bool taskbarButton_ = true;
  bool clickThrough_ = false;
  bool closing_ = false;
  QPoint pressPosition_;  // of the last press, where Qt has no device pixels
  // The core owns the tray icon and destroys it before the window.
  QtTrayIcon* trayIcon_ = nullptr;
};

}  // namespace morvane
