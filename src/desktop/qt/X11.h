// What Qt does not offer for the line on X11: the taskbar button (Qt::Tool
// does not remove it), geometry in device pixels whatever Qt's scale factor,
// a window that shows nothing yet stays mapped, and the true state of the
// pointer and the window while the window manager moves the window (Qt then
// sees no mouse events).
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>

class QColor;
class QScreen;
class QWindow;

namespace morvane::x11 {

// Each does nothing, or asks Qt, when not on an X server (offscreen, Wayland).

// Adds or removes _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER: on the
// window's property while it is unmapped, through the window manager while
// it is mapped.
void SetSkipTaskbar(QWindow& window, bool skip);

// Places the window in device pixels; false when not on an X server.
bool Place(QWindow& window, const QRect& devicePixels);

// Keeps the server's and the window manager's word of the window's own
// placements (Place) from Qt while the pointer is elsewhere. Qt answers each
// such ConfigureNotify with five round trips to the server, asking where the
// window and its frame are: at a pixel a tick that costs more than the move
// itself. Every other ConfigureNotify (the window manager moved or sized the
// window its own way) still reaches Qt. Qt's idea of the geometry lags
// behind the line meanwhile, which only matters under the pointer: Qt shows
// a tooltip only within the size it knows, and the window manager's move
// starts from the place Qt knows. Does nothing when not on an X server.
class OwnPlacements final : public QAbstractNativeEventFilter {
 public:
  // Filters from here until destroyed.
  explicit OwnPlacements(QWindow& window);
  OwnPlacements(const OwnPlacements&) = delete;
  OwnPlacements& operator=(const OwnPlacements&) = delete;

  // The window was placed there, in device pixels.
  void Placed(const QRect& devicePixels) { placed_ = devicePixels; }
  // The pointer entered the window: Qt is handed the last placement, as the
  // window manager would, before any later event (at most a quarter of a
  // second's wait), and learns every placement until the pointer left.
  void PointerEntered();
  void PointerLeft() { pointerInside_ = false; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWindow& window_;
  uint32_t id_ = 0;  // the native window; 0 when not on X
  QRect placed_;
  bool pointerInside_ = false;
};

// Replaces the size hints Qt gives the window manager, which Qt sends anew
// whenever it shows or sizes the window itself: on a scaled screen they ask
// for sizes in steps of the scale, which would round a line of one device
// pixel away. Ours set no limits, so they need not follow the line's
// moves. Sent with the next Place; false when not on an X server.
bool ReplaceSizeHints(QWindow& window, const QRect& devicePixels);

// Without drawn, an empty bounding shape: the window draws nothing, yet
// stays mapped, so it keeps the focus and its taskbar entry. Without input,
// an empty input shape: the pointer goes through to whatever is below.
// Does nothing when not on X.
void SetShape(QWindow& window, bool drawn, bool input);

// Click-through. The window manager's frame around a managed window takes
// the clicks at the window's pixels whatever the window's input shape, so
// the window leaves the window manager: it is withdrawn and mapped again as
// an override-redirect window, which the program alone places and stacks.
// Not yet shown, it only changes its kind, and Qt's showing maps it so.
// Elsewhere than on X it only becomes transparent for input.
void TakeFromWindowManager(QWindow& window);
// Hands it back, stay-on-top, with its taskbar entry unless skipTaskbar; the
// window manager may place it anew, so place it again.
void GiveToWindowManager(QWindow& window, bool skipTaskbar);

// Keeps an unmanaged window above the window manager's: whenever one of
// those is mapped or restacked above it, it is raised again. Watches the
// root window from here until destroyed; does nothing when not on X.
class KeptAbove final : public QAbstractNativeEventFilter {
 public:
  explicit KeptAbove(QWindow& window);
  ~KeptAbove() override;
  KeptAbove(const KeptAbove&) = delete;
  KeptAbove& operator=(const KeptAbove&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  uint32_t id_ = 0;  // the native window; 0 when not on X
  uint32_t root_ = 0;
  uint32_t rootEvents_ = 0;  // what the program watched on the root before
};

// Hears a system tray announce itself on the window's screen: the MANAGER
// message that a tray sends to the root window when it takes the
// _NET_SYSTEM_TRAY_S<n> selection, as a panel that starts after the program
// does. Qt's tray icon docks in it on the same message. Does nothing when
// not on X.
class TrayAppears final : public QAbstractNativeEventFilter {
 public:
  TrayAppears(QWindow& window, std::function<void()> appeared);
  ~TrayAppears() override;
  TrayAppears(const TrayAppears&) = delete;
  TrayAppears& operator=(const TrayAppears&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<void()> appeared_;
  uint32_t root_ = 0;       // 0 when not on X
  uint32_t manager_ = 0;    // the MANAGER atom
  uint32_t selection_ = 0;  // _NET_SYSTEM_TRAY_S<n>
};

// Has the X server fill the window with color, so that Qt need not paint it:
// neither when it is resized nor when it is uncovered. false when not on X.
bool SetBackground(QWindow& window, const QColor& color);

// The screen's work area in device pixels, as Qt finds its available
// geometry: the window manager's work area within the screen.
[[nodiscard]] std::optional<QRect> WorkArea(const QScreen& screen);

[[nodiscard]] bool LeftButtonDown();

// The pointer in device pixels of the root window.
[[nodiscard]] std::optional<QPoint> PointerPosition();

// Where the X server has the window's top-left corner, in root coordinates.
[[nodiscard]] std::optional<QPoint> WindowPosition(QWindow& window);

}  // namespace morvane::x11
