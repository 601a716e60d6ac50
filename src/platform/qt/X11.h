// What Qt does not offer for the line on X11: the taskbar button (Qt::Tool
// does not remove it), a showing that leaves the focus where it is, and the
// true state of the pointer and the window while the window manager moves
// the window (Qt then sees no mouse events).
#pragma once

#include <QPoint>
#include <optional>

class QWindow;

namespace qtport::x11 {

// Each does nothing, or asks Qt, when not on an X server (offscreen, Wayland).

// Adds or removes _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER: on the
// window's property while it is unmapped, through the window manager while
// it is mapped.
void SetSkipTaskbar(QWindow& window, bool skip);

// Asks the window manager not to give the window the focus when it is
// mapped again: a user time of 0 on the window itself, where window managers
// that ignore Qt's separate user-time window (icewm) look for it.
void NoFocusOnMap(QWindow& window);

[[nodiscard]] bool LeftButtonDown();

// Where the X server has the window's top-left corner, in root coordinates.
[[nodiscard]] std::optional<QPoint> WindowPosition(QWindow& window);

}  // namespace qtport::x11
