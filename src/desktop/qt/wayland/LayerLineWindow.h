// The line as a layer surface of the compositor (zwlr_layer_shell_v1), on
// the program's own Wayland connection: on the overlay layer, held to the
// edges of the work area that the bars leave, pushing nothing aside. Its
// menu, boxes and tray icon stay Qt's, on XWayland. It only translates
// between the protocol and the port; every decision is the core's.
//
// What the X11 line has and this one lacks: a taskbar button (layer
// surfaces have none) and a tooltip of its own (the tray icon's serves).
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "DesktopLine.h"
#include "LayerShellClient.h"
#include "QtLineMenu.h"

class QEventLoop;

namespace morvane {

class QtDisplays;
class QtTrayIcon;

class LayerLineWindow final : public QObject, public DesktopLine, private SeatEvents {
 public:
  // displays: where the core's bounds lie; closed runs once the line has
  // closed, to end the message loop.
  LayerLineWindow(LayerShellClient& client, const QtDisplays& displays,
                  port::LineWindowEvents& events, std::function<void()> closed);
  ~LayerLineWindow() override;
  LayerLineWindow(const LayerLineWindow&) = delete;
  LayerLineWindow& operator=(const LayerLineWindow&) = delete;

  void SetBounds(const port::Bounds& bounds) override;
  [[nodiscard]] port::Bounds GetBounds() const override;
  void SetColor(uint32_t colorBgr) override;
  void Show() override;
  void Close() override;
  void DragWithLeftButton() override;
  void ShowTaskbarButton(bool) override {}
  void SetClickThrough(bool on) override;
  void SetToolTipText(const std::string&) override {}

  [[nodiscard]] port::LineMenu& Menu() override { return menu_; }
  [[nodiscard]] std::unique_ptr<port::TrayIcon> CreateTrayIcon() override;
  [[nodiscard]] QSystemTrayIcon* ShownTrayIcon() const override;
  // A hidden Qt window, which owns the menu too.
  [[nodiscard]] QWidget& BoxOwner() override { return owner_; }
  [[nodiscard]] QObject& Object() override { return *this; }

 private:
  struct Surface;

  void Place();
  void Arrange(Surface& surface, const port::Bounds& at, const port::Display& display) const;
  void Paint(Surface& surface, bool colour) const;
  void Commit();
  void DragTo(const QPointF& pointer);
  // Where the line lies moved by offset, in the pointer's pixels, from where it is.
  [[nodiscard]] port::Bounds MovedBy(const QPointF& offset) const;
  void FillWith(uint32_t argb);
  void ReleaseFills();
  void Configured(Surface& surface, uint32_t serial, uint32_t width, uint32_t height);
  void Closed(Surface& surface);
  void AskPointerPosition();
  void ForgetFinder();
  void OpenMenu(const QPoint& at);
  [[nodiscard]] const port::Display* DisplayOfLine() const;

  void PointerEntered(wl_surface* surface, double x, double y) override;
  void PointerMoved(double x, double y) override;
  void PointerLeft(wl_surface* surface) override;
  void ConnectionLost() override;
  void ButtonChanged(uint32_t button, bool pressed) override;
  void KeyboardEntered(wl_surface* surface) override;
  void KeyboardLeft(wl_surface*) override {}
  void KeyPressed(uint32_t keysym, bool ctrl, bool alt, bool shift) override;

  LayerShellClient& client_;
  const QtDisplays& displays_;
  port::LineWindowEvents& events_;
  std::function<void()> closed_;
  QWidget owner_;
  QtLineMenu menu_;
  std::unique_ptr<Surface> line_;
  // A transparent surface over the whole output for a moment, whose
  // pointer-enter tells where the pointer is: the protocol tells a surface
  // only where the pointer lies on it.
  std::unique_ptr<Surface> finder_;
  std::unique_ptr<Surface> ghost_;                        // the line as it is dragged
  LayerShellClient::Fill horizontalFill_, verticalFill_;  // the colour, for either way
  wl_buffer* clearPixel_ = nullptr;
  uint32_t colorArgb_ = 0xFF000000;
  port::Bounds bounds_{0, 0, 1, 1};  // as the core set them
  port::Bounds placed_{0, 0, 1, 1};  // where the line is, after a drag too
  std::string outputName_;           // the display the surface was made on
  int32_t scale_ = 1;                // its output's device pixels to the compositor's
  bool shown_ = false;
  bool clickThrough_ = false;
  bool closing_ = false;
  bool pointerOnLine_ = false;
  bool leftDown_ = false;
  bool menuAsked_ = false;           // the right button went down on the line
  QPointF pointer_;                  // on the line, in its own pixels
  QPointF pressedAt_;                // the pointer's place at the left button's press
  QPointF releasedAt_;               // and at its release
  std::optional<QPointF> dragFrom_;  // pressedAt_ while the drag runs
  port::Bounds dragTo_;              // where the drop puts the line
  QEventLoop* dragLoop_ = nullptr;
  QtTrayIcon* trayIcon_ = nullptr;  // the core destroys it before the window
};

}  // namespace morvane
