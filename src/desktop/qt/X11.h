// What Qt does not offer for the line on X11: the taskbar button (Qt::Tool
// does not remove it), geometry in device pixels whatever Qt's scale factor,
// a window that shows nothing yet stays mapped, and the true state of the
// pointer and the window while the window manager moves the window (Qt then
// sees no mouse events).
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

class QColor;
class QScreen;
class QWindow;

namespace qtport::x11 {

// Each does nothing, or asks Qt, when not on an X server (offscreen, Wayland).

// Adds or removes _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER: on the
// window's property while it is unmapped, through the window manager while
// it is mapped.
void SetSkipTaskbar(QWindow& window, bool skip);

// Places the window in device pixels; false when not on an X server.
bool Place(QWindow& window, const QRect& devicePixels);

// Replaces the size hints Qt gives the window manager, which Qt sends anew
// whenever it shows or sizes the window itself: on a scaled screen they ask
// for sizes in steps of the scale, which would round a line of one device
// pixel away. Ours set no limits, so they need not follow the line's
// moves. Sent with the next Place; false when not on an X server.
bool ReplaceSizeHints(QWindow& window, const QRect& devicePixels);

// An empty bounding and input shape: the window draws nothing and lets the
// pointer through, yet stays mapped, so it keeps the focus and its taskbar
// entry. false removes the shape again. Does nothing when not on X.
void SetEmptyShape(QWindow& window, bool empty);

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

}  // namespace qtport::x11
