#include "QtLineDrag.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "X11.h"

namespace morvane {

namespace {
// How often the pointer is asked whether a window manager's move has ended:
// often enough that the line is back against its edge before anyone notices.
constexpr int MovePollMSecs = 15;
// How long the window manager may take to tell where it dropped the window.
constexpr int DropReportMSecs = 250;
}  // namespace

bool QtLineDrag::Run(const QPoint& pressedAt, const QPoint& topLeft) {
  QWindow* window = line_.windowHandle();
  if (!window || Running() || !x11::LeftButtonDown()) return false;
  QEventLoop loop;
  loop_ = &loop;
  if (window->startSystemMove()) {
    FollowWindowManagerMove();
  } else {
    FollowPointerMove(pressedAt, topLeft);
  }
  loop_ = nullptr;
  return true;
}

// The window manager moves the window and keeps the pointer to itself, so
// the release never reaches Qt: the pointer is asked until the button is up.
void QtLineDrag::FollowWindowManagerMove() {
  QTimer poll;
  poll.setInterval(MovePollMSecs);
  QEventLoop& loop = *loop_;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
    if (!x11::LeftButtonDown()) loop.quit();
  });
  poll.start();
  loop.exec();
  poll.stop();
  if (!aborted_) AwaitDroppedPosition();
}

// Qt learns where the window manager dropped the window from an event that
// may still be on its way; the core reads the position right after the drag.
void QtLineDrag::AwaitDroppedPosition() {
  QWindow* window = line_.windowHandle();
  const QDeadlineTimer deadline(DropReportMSecs);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const std::optional<QPoint> actual = x11::WindowPosition(*window);
    if (!actual) return;
    // Qt keeps its own, scaled and rounded, pixels.
    const QPointF known = QPointF(line_.pos()) * window->devicePixelRatio();
    if ((QPointF(*actual) - known).manhattanLength() < 2 * window->devicePixelRatio()) return;
    QThread::msleep(5);
  }
}

// Without a window manager the line follows the pointer itself.
void QtLineDrag::FollowPointerMove(const QPoint& pressedAt, const QPoint& topLeft) {
  pointerOffset_ = x11::PointerPosition().value_or(pressedAt) - topLeft;
  line_.grabMouse();
  loop_->exec();
  line_.releaseMouse();
  pointerOffset_.reset();
}

void QtLineDrag::PointerMoved(const QPoint& pointer) {
  if (pointerOffset_) moveTo_(pointer - *pointerOffset_);
}

void QtLineDrag::LeftButtonReleased() {
  if (loop_) loop_->quit();
}

void QtLineDrag::Abort() {
  aborted_ = true;
  if (loop_) loop_->quit();
}

}  // namespace morvane
