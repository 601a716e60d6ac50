#include "QtLineWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include "BgrColor.h"
#include "QtTrayIcon.h"
#include "X11.h"

namespace morvane {

namespace {

std::optional<port::MouseButton> PortButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return port::MouseButton::Left;
    case Qt::RightButton: return port::MouseButton::Right;
    case Qt::MiddleButton: return port::MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

QtLineWindow::QtLineWindow(port::LineWindowEvents& events, const QString& title,
                           std::function<void()> closed)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      events_(events),
      closed_(std::move(closed)),
      menu_(*this, events),
      toolTip_(*this, events),
      drag_(*this, [this](const QPoint& topLeft) {
        Place(QRect(topLeft, QSize(bounds_.width, bounds_.height)));
      }) {
  // The line is rarely the active window, and its tooltip is for a glance
  // from whatever window the user works in.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // Only a taskbar button shows the title.
  setWindowTitle(title);
  // Sized once the Qt way, so that showing leaves the size alone; from here
  // on the line is placed natively.
  setGeometry(placed_);
  winId();
  ownPlacements_ = std::make_unique<x11::OwnPlacements>(*windowHandle());
  // After Qt's tray icon has docked on the same message.
  trayAppears_ = std::make_unique<x11::TrayAppears>(*windowHandle(), [this] {
    QTimer::singleShot(0, this, [this] {
      if (!closing_) events_.TrayDocked();
    });
  });
  // On X the server fills the line with its colour: a tick that lengthens it
  // then costs one request, and Qt paints nothing.
  serverFilled_ = x11::SetBackground(*windowHandle(), palette().color(QPalette::Window));
  if (serverFilled_) {
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
  } else {
    setAutoFillBackground(true);
  }
#if QT_CONFIG(sessionmanager)
  connect(qApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { events_.SessionEnding(); });
#endif
}

QtLineWindow::~QtLineWindow() = default;

// X has no empty windows: a line without length or thickness is one pixel
// with an empty shape. It stays mapped, so the window manager sees no change:
// the line keeps the focus, its taskbar entry and its place on top.
void QtLineWindow::SetBounds(const port::Bounds& bounds) {
  bounds_ = {bounds.left, bounds.top, std::max(bounds.width, 0), std::max(bounds.height, 0)};
  const bool empty = bounds_.width == 0 || bounds_.height == 0;
  Place(QRect(bounds.left, bounds.top, empty ? 1 : bounds.width, empty ? 1 : bounds.height));
  if (empty != empty_) {
    empty_ = empty;
    ApplyShape();
  }
  // A line that shrinks or moves away from under the pointer takes its
  // tooltip with it.
  if (!toolTip_.Hidden()) {
    const QPoint pointer = x11::PointerPosition().value_or(QCursor::pos());
    if (empty || !QRect(bounds.left, bounds.top, bounds.width, bounds.height).contains(pointer)) {
      toolTip_.Hide();
    }
  }
}

void QtLineWindow::ApplyShape() {
  x11::SetShape(*windowHandle(), !empty_, !empty_ && !clickThrough_);
}

// On X the line is placed in device pixels, whatever scale Qt draws menus
// and dialogs at; Qt learns the geometry from the server. Elsewhere Qt's own
// pixels are the only ones there are.
void QtLineWindow::Place(const QRect& devicePixels) {
  if (devicePixels == placed_) return;
  placed_ = devicePixels;
  if (!sizeHintsReplaced_) {
    sizeHintsReplaced_ = x11::ReplaceSizeHints(*windowHandle(), devicePixels);
  }
  if (x11::Place(*windowHandle(), devicePixels)) {
    ownPlacements_->Placed(devicePixels);
  } else {
    setGeometry(devicePixels);
  }
}

port::Bounds QtLineWindow::GetBounds() const {
  const std::optional<QPoint> onServer = x11::WindowPosition(*windowHandle());
  const QPoint at = onServer ? *onServer : pos();
  return {at.x(), at.y(), bounds_.width, bounds_.height};
}

void QtLineWindow::SetColor(uint32_t colorBgr) {
  QPalette p = palette();
  p.setColor(QPalette::Window, ColorFromBgr(colorBgr));
  setPalette(p);
  if (serverFilled_) x11::SetBackground(*windowHandle(), ColorFromBgr(colorBgr));
}

QPaintEngine* QtLineWindow::paintEngine() const {
  return serverFilled_ ? nullptr : QWidget::paintEngine();
}

void QtLineWindow::paintEvent(QPaintEvent* event) {
  if (!serverFilled_) QWidget::paintEvent(event);
}

void QtLineWindow::Show() {
  if (closing_ || isVisible()) return;
  // The taskbar state goes on the native window before it is mapped.
  x11::SetSkipTaskbar(*windowHandle(), !taskbarButton_);
  show();
  // Showing gave the window manager Qt's idea of the place and size hints.
  PlaceAnew();
  activateWindow();
}

void QtLineWindow::PlaceAnew() {
  const QRect place = placed_;
  placed_ = QRect();
  sizeHintsReplaced_ = false;
  Place(place);
}

void QtLineWindow::Close() {
  if (!closing_) close();
}

void QtLineWindow::ShowTaskbarButton(bool visible) {
  taskbarButton_ = visible;
  // Before the first showing the state goes on with it; while click-through
  // is on, when the window manager takes the line back.
  if (isVisible() && !clickThrough_) x11::SetSkipTaskbar(*windowHandle(), !visible);
}

// Unmanaged while on, see x11::TakeFromWindowManager; the line then has no
// taskbar button and no focus of its own, and the tray serves instead.
void QtLineWindow::SetClickThrough(bool on) {
  if (on == clickThrough_ || closing_) return;
  clickThrough_ = on;
  if (on) toolTip_.Hide();
  ApplyShape();
  if (on) {
    x11::TakeFromWindowManager(*windowHandle());
    keptAbove_ = std::make_unique<x11::KeptAbove>(*windowHandle());
  } else {
    keptAbove_.reset();
    x11::GiveToWindowManager(*windowHandle(), !taskbarButton_);
  }
  if (!isVisible()) return;
  // Back on the root or in a new frame, wherever that put it.
  PlaceAnew();
  if (!on) activateWindow();
}

void QtLineWindow::DragWithLeftButton() {
  if (!isVisible()) return;
  const port::Bounds at = GetBounds();
  if (drag_.Run(pressPosition_, QPoint(at.left, at.top))) {
    placed_ = QRect();  // wherever the drag left it, the next placement goes through
  }
}

// ---- the tooltip ----

void QtLineWindow::SetToolTipText(const std::string& text) { toolTip_.SetText(text); }

std::unique_ptr<port::TrayIcon> QtLineWindow::CreateTrayIcon() {
  auto icon = std::make_unique<QtTrayIcon>([this] { OpenMenu(); });
  trayIcon_ = icon.get();
  return icon;
}

QSystemTrayIcon* QtLineWindow::ShownTrayIcon() const {
  return trayIcon_ && trayIcon_->Icon().isVisible() ? &trayIcon_->Icon() : nullptr;
}

bool QtLineWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      if (!closing_) events_.Activated();
      break;
    case QEvent::ToolTip:
      if (!closing_ && !empty_ && !clickThrough_) {
        toolTip_.Ask(static_cast<QHelpEvent*>(event)->globalPos());
      }
      return true;
    case QEvent::Enter: ownPlacements_->PointerEntered(); break;
    case QEvent::Leave:
      ownPlacements_->PointerLeft();
      toolTip_.Hide();
      break;
    case QEvent::ShortcutOverride:
      // The shortcuts are keys of the main block; Qt would let the keypad's
      // digits fire them too.
      if (static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::KeypadModifier)) {
        event->accept();
        return true;
      }
      break;
    default: break;
  }
  return QWidget::event(event);
}

void QtLineWindow::mousePressEvent(QMouseEvent* event) {
  const std::optional<port::MouseButton> button = PortButton(event->button());
  if (!button || closing_) return;
  pressPosition_ = event->globalPosition().toPoint();
  events_.MousePressed(*button);
  if (*button == port::MouseButton::Right) OpenMenu();
}

void QtLineWindow::OpenMenu() {
  if (closing_ || !menu_.MayOpen()) return;
  if (!closing_) menu_.Exec(QCursor::pos());
}

// The Menu key; the right button opens the menu from its press.
void QtLineWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() != QContextMenuEvent::Mouse) OpenMenu();
}

void QtLineWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    OpenMenu();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void QtLineWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!drag_.Running()) return;
  drag_.PointerMoved(x11::PointerPosition().value_or(event->globalPosition().toPoint()));
}

// The window manager may move the line on its own (say, with Alt and the
// mouse); the next placement then puts it back.
void QtLineWindow::moveEvent(QMoveEvent* event) {
  const QPointF at = QPointF(event->pos()) * devicePixelRatio();
  if ((at - QPointF(placed_.topLeft())).manhattanLength() >= 2 * devicePixelRatio()) {
    placed_ = QRect();
  }
  QWidget::moveEvent(event);
}

void QtLineWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) drag_.LeftButtonReleased();
}

void QtLineWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (closing_) return;
  closing_ = true;
  drag_.Abort();
  toolTip_.Hide();
  events_.CloseRequested();
  closed_();
}

}  // namespace morvane
