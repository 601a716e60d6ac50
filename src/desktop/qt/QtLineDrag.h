// A drag of the line with the left button: the window manager's own move
// where it offers one, else the line follows the pointer itself. Runs a
// nested event loop until the button is up.
#pragma once

#include <QPoint>
#include <functional>
#include <optional>

class QEventLoop;
class QWidget;

namespace morvane {

class QtLineDrag {
 public:
  // moveTo: places the line's top left corner, in the pixels it is placed in.
  QtLineDrag(QWidget& line, std::function<void(const QPoint&)> moveTo)
      : line_(line), moveTo_(std::move(moveTo)) {}
  QtLineDrag(const QtLineDrag&) = delete;
  QtLineDrag& operator=(const QtLineDrag&) = delete;

  [[nodiscard]] bool Running() const { return loop_ != nullptr; }
  // pressedAt: where the button went down; topLeft: the line's corner then.
  // False when no drag ran: the button is up already, or one runs.
  bool Run(const QPoint& pressedAt, const QPoint& topLeft);
  // The pointer moved over the line while it follows the pointer itself.
  void PointerMoved(const QPoint& pointer);
  void LeftButtonReleased();
  // The line is closing: the drag ends at once and waits for nothing more.
  void Abort();

 private:
  void FollowWindowManagerMove();
  void AwaitDroppedPosition();
  void FollowPointerMove(const QPoint& pressedAt, const QPoint& topLeft);

  QWidget& line_;
  std::function<void(const QPoint&)> moveTo_;
  QEventLoop* loop_ = nullptr;
  bool aborted_ = false;
  // Set while the line follows the pointer itself.
  std::optional<QPoint> pointerOffset_;
};

}  // namespace morvane
