#include "LayerLineWindow.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include "BgrColor.h"
#include "QtDisplays.h"
#include "QtTrayIcon.h"
#include "line/EdgeAnchoring.h"
#include "text/Texts.h"

namespace morvane {

namespace {

// How long the pointer may take to enter the finder before the menu opens
// where the line last saw it.
constexpr int FinderWaitMSecs = 500;

// The name the compositor may show for the line's surfaces.
constexpr char SurfaceNamespace[] = "morvane";

uint32_t Anchors(const EdgeAnchoring& anchoring) {
  return (anchoring.left ? uint32_t{ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT} : 0U) |
         (anchoring.top ? uint32_t{ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP} : 0U) |
         (anchoring.right ? uint32_t{ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT} : 0U) |
         (anchoring.bottom ? uint32_t{ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM} : 0U);
}

bool Contains(const port::Rect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

// One layer surface with its viewport; gone with the compositor's objects.
struct LayerLineWindow::Surface {
  static const zwlr_layer_surface_v1_listener Listener;

  Surface(LayerLineWindow& window, const LayerShellClient::Output* output)
      : window(window),
        surface(wl_compositor_create_surface(window.client_.Compositor())),
        layer(zwlr_layer_shell_v1_get_layer_surface(
            window.client_.LayerShell(), surface, output ? output->output : nullptr,
            ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, SurfaceNamespace)),
        viewport(wp_viewporter_get_viewport(window.client_.Viewporter(), surface)) {
    zwlr_layer_surface_v1_add_listener(layer, &Listener, this);
    zwlr_layer_surface_v1_set_exclusive_zone(layer, 0);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  }
  ~Surface() {
    wp_viewport_destroy(viewport);
    zwlr_layer_surface_v1_destroy(layer);
    wl_surface_destroy(surface);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Input over the whole surface, or none.
  void TakeInput(bool take) {
    if (take) {
      wl_surface_set_input_region(surface, nullptr);
      return;
    }
    wl_region* none = wl_compositor_create_region(window.client_.Compositor());
    wl_surface_set_input_region(surface, none);
    wl_region_destroy(none);
  }

  LayerLineWindow& window;
  wl_surface* surface;
  zwlr_layer_surface_v1* layer;
  wp_viewport* viewport;
  bool configured = false;
  bool mapped = false;
  QSize asked;  // in the compositor's pixels; empty for a line without length
};

const zwlr_layer_surface_v1_listener LayerLineWindow::Surface::Listener{
    .configure =
        [](void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
          auto* surface = static_cast<Surface*>(data);
          surface->window.Configured(*surface, serial, width, height);
        },
    .closed =
        [](void* data, zwlr_layer_surface_v1*) {
          auto* surface = static_cast<Surface*>(data);
          surface->window.Closed(*surface);
        },
};

LayerLineWindow::LayerLineWindow(LayerShellClient& client, const QtDisplays& displays,
                                 port::LineWindowEvents& events, std::function<void()> closed)
    : client_(client),
      displays_(displays),
      events_(events),
      closed_(std::move(closed)),
      menu_(owner_, events),
      clearPixel_(client.CreatePixel(0)) {
  client_.SetSeatEvents(this);
#if QT_CONFIG(sessionmanager)
  connect(qApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { events_.SessionEnding(); });
#endif
}

LayerLineWindow::~LayerLineWindow() {
  client_.SetSeatEvents(nullptr);
  ghost_.reset();
  finder_.reset();
  line_.reset();
  ReleaseFills();
  if (clearPixel_ != nullptr) wl_buffer_destroy(clearPixel_);
  client_.Flush();
}

const port::Display* LayerLineWindow::DisplayOfLine() const {
  const std::vector<port::Display>& all = displays_.All();
  for (const port::Display& display : all) {
    if (Contains(display.screen, placed_.left, placed_.top)) return &display;
  }
  const auto primary = std::find_if(all.begin(), all.end(),
                                    [](const port::Display& display) { return display.primary; });
  if (primary != all.end()) return &*primary;
  return all.empty() ? nullptr : &all.front();
}

void LayerLineWindow::SetBounds(const port::Bounds& bounds) {
  if (bounds == bounds_ && placed_ == bounds) return;
  bounds_ = bounds;
  placed_ = bounds;
  Place();
}

port::Bounds LayerLineWindow::GetBounds() const {
  return {placed_.left, placed_.top, std::max(bounds_.width, 0), std::max(bounds_.height, 0)};
}

// The line's surface lies on one output; on another one it is made anew.
void LayerLineWindow::Place() {
  if (!shown_ || closing_ || !client_.Alive()) return;
  const port::Display* display = DisplayOfLine();
  if (display == nullptr) return;
  if (line_ && display->name != outputName_) line_.reset();
  if (!line_) {
    outputName_ = display->name;
    const LayerShellClient::Output* output = client_.OutputNamed(outputName_);
    scale_ = output != nullptr ? output->scale : 1;
    line_ = std::make_unique<Surface>(*this, output);
  }
  Arrange(*line_, placed_, *display);
  Commit();
}

// Asks for the surface at these bounds within the display's work area.
void LayerLineWindow::Arrange(Surface& surface, const port::Bounds& at,
                              const port::Display& display) const {
  const EdgeAnchoring anchoring = InDesktopPixels(AnchorInWorkArea(at, display.workArea), scale_);
  surface.asked = QSize(anchoring.width, anchoring.height);
  zwlr_layer_surface_v1_set_size(surface.layer, std::max(anchoring.width, 1),
                                 std::max(anchoring.height, 1));
  zwlr_layer_surface_v1_set_anchor(surface.layer, Anchors(anchoring));
  zwlr_layer_surface_v1_set_margin(surface.layer, anchoring.marginTop, anchoring.marginRight,
                                   anchoring.marginBottom, anchoring.marginLeft);
}

// The surface shows the line's colour, stretched or cut to the size it
// asked for, or nothing.
void LayerLineWindow::Paint(Surface& surface, bool colour) const {
  const bool empty = surface.asked.width() == 0 || surface.asked.height() == 0;
  const LayerShellClient::Fill& fill =
      surface.asked.width() >= surface.asked.height() ? horizontalFill_ : verticalFill_;
  // The part of a strip as long as the line is in device pixels.
  const auto cut = [this](int32_t logical, int32_t strip) {
    return wl_fixed_from_int(std::clamp(logical * scale_, 1, strip));
  };
  const bool shown = colour && !empty;
  if (!shown || (fill.width == 1 && fill.height == 1)) {
    wp_viewport_set_source(surface.viewport, wl_fixed_from_int(-1), wl_fixed_from_int(-1),
                           wl_fixed_from_int(-1), wl_fixed_from_int(-1));
  } else {
    wp_viewport_set_source(surface.viewport, 0, 0, cut(surface.asked.width(), fill.width),
                           cut(surface.asked.height(), fill.height));
  }
  wp_viewport_set_destination(surface.viewport, std::max(surface.asked.width(), 1),
                              std::max(surface.asked.height(), 1));
  wl_surface_attach(surface.surface, shown ? fill.buffer : clearPixel_, 0, 0);
  wl_surface_damage(surface.surface, 0, 0, INT32_MAX, INT32_MAX);
}

// Once configured the line shows: a tick that shortens it is one commit.
void LayerLineWindow::Commit() {
  if (!line_) return;
  if (line_->configured) {
    // While dragged the line leaves its colour to the ghost.
    Paint(*line_, !ghost_);
    const bool empty = line_->asked.width() == 0 || line_->asked.height() == 0;
    line_->TakeInput(!empty && !clickThrough_);
    if (!line_->mapped) {
      line_->mapped = true;
      // Asked for after the first showing, so that the line does not take
      // the keyboard as it appears: a click on it gives it the keyboard.
      if (client_.KeyboardOnDemand()) {
        QTimer::singleShot(0, this, [this] {
          if (!line_ || closing_) return;
          zwlr_layer_surface_v1_set_keyboard_interactivity(
              line_->layer, clickThrough_ ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE
                                          : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND);
          wl_surface_commit(line_->surface);
          client_.Flush();
        });
      }
    }
  }
  wl_surface_commit(line_->surface);
  client_.Flush();
}

void LayerLineWindow::Configured(Surface& surface, uint32_t serial, uint32_t width,
                                 uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(surface.layer, serial);
  const bool first = !surface.configured;
  surface.configured = true;
  // Later configures change nothing the surfaces asked for; the next commit
  // takes their answer along.
  if (!first) return;
  if (&surface == line_.get()) {
    Commit();
    return;
  }
  if (&surface == ghost_.get()) {
    Paint(surface, true);
  } else {
    // The finder: clear, over the whole output.
    wp_viewport_set_destination(surface.viewport, std::max(static_cast<int32_t>(width), 1),
                                std::max(static_cast<int32_t>(height), 1));
    wl_surface_attach(surface.surface, clearPixel_, 0, 0);
  }
  wl_surface_commit(surface.surface);
  client_.Flush();
}

// The compositor took the surface away (its output went); the next
// placement makes it anew.
void LayerLineWindow::Closed(Surface& surface) {
  if (&surface == ghost_.get()) return;  // gone with the drag
  if (&surface == finder_.get()) {
    QTimer::singleShot(0, this, [this] { ForgetFinder(); });
    return;
  }
  QTimer::singleShot(0, this, [this] {
    line_.reset();
    Place();
  });
}

void LayerLineWindow::SetColor(uint32_t colorBgr) {
  colorArgb_ = ColorFromBgr(colorBgr).rgba();
  FillWith(colorArgb_);
  Commit();
}

// The old buffers go at once: the compositor keeps what it shows of them.
void LayerLineWindow::FillWith(uint32_t argb) {
  ReleaseFills();
  horizontalFill_ = client_.CreateFill(argb, true);
  verticalFill_ = client_.CreateFill(argb, false);
}

void LayerLineWindow::ReleaseFills() {
  for (LayerShellClient::Fill* fill : {&horizontalFill_, &verticalFill_}) {
    if (fill->buffer != nullptr) wl_buffer_destroy(fill->buffer);
    *fill = {};
  }
}

void LayerLineWindow::Show() {
  if (shown_ || closing_) return;
  shown_ = true;
  if (horizontalFill_.buffer == nullptr) FillWith(colorArgb_);
  Place();
  // The line is the program's window from its first showing on, as the X11
  // line is once the window manager activates it.
  QTimer::singleShot(0, this, [this] {
    if (!closing_) events_.Activated();
  });
}

void LayerLineWindow::Close() {
  if (closing_) return;
  closing_ = true;
  if (dragLoop_ != nullptr) dragLoop_->quit();
  events_.CloseRequested();
  ForgetFinder();
  ghost_.reset();
  line_.reset();
  client_.Flush();
  closed_();
}

void LayerLineWindow::SetClickThrough(bool on) {
  if (on == clickThrough_ || closing_) return;
  clickThrough_ = on;
  if (line_ && line_->mapped && client_.KeyboardOnDemand()) {
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        line_->layer, on ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE
                         : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND);
  }
  Commit();
}

// While the button is down the line keeps the pointer, and the compositor
// may give its place on the line from where the line was at the press (sway
// does) or from where it is now: so the line stays where it is, clear, and
// a ghost of it without input follows the pointer, until the drop moves
// the line there.
void LayerLineWindow::DragWithLeftButton() {
  if (dragLoop_ != nullptr || closing_ || !line_) return;
  const port::Display* display = DisplayOfLine();
  if (display == nullptr) return;
  if (!leftDown_) {
    // The button came up before its press was served (a busy program reads
    // a quick drag all at once): the drop is where it came up.
    placed_ = MovedBy(releasedAt_ - pressedAt_);
    Place();
    return;
  }
  ghost_ = std::make_unique<Surface>(*this, client_.OutputNamed(outputName_));
  ghost_->TakeInput(false);
  Arrange(*ghost_, placed_, *display);
  wl_surface_commit(ghost_->surface);
  Commit();
  QEventLoop loop;
  dragLoop_ = &loop;
  dragFrom_ = pressedAt_;
  dragTo_ = placed_;
  // The moves read before the press was served count too.
  DragTo(pointer_);
  loop.exec();
  dragLoop_ = nullptr;
  dragFrom_.reset();
  ghost_.reset();
  if (closing_) return;
  placed_ = dragTo_;
  Place();
}

port::Bounds LayerLineWindow::MovedBy(const QPointF& offset) const {
  const QPoint moved = (offset * scale_).toPoint();
  port::Bounds bounds = placed_;
  bounds.left += moved.x();
  bounds.top += moved.y();
  return bounds;
}

void LayerLineWindow::DragTo(const QPointF& pointer) {
  const port::Display* display = DisplayOfLine();
  if (display == nullptr || !ghost_) return;
  dragTo_ = MovedBy(pointer - *dragFrom_);
  Arrange(*ghost_, dragTo_, *display);
  if (ghost_->configured) Paint(*ghost_, true);
  wl_surface_commit(ghost_->surface);
  client_.Flush();
}

// ---- the menu ----

std::unique_ptr<port::TrayIcon> LayerLineWindow::CreateTrayIcon() {
  auto icon = std::make_unique<QtTrayIcon>([this] {
    // Qt knows where the pointer is while it is over Qt's own tray icon.
    OpenMenu(QCursor::pos());
  });
  trayIcon_ = icon.get();
  return icon;
}

QSystemTrayIcon* LayerLineWindow::ShownTrayIcon() const {
  return trayIcon_ && trayIcon_->Icon().isVisible() ? &trayIcon_->Icon() : nullptr;
}

void LayerLineWindow::AskPointerPosition() {
  if (closing_ || finder_ || !client_.Alive()) return;
  finder_ = std::make_unique<Surface>(*this, client_.OutputNamed(outputName_));
  zwlr_layer_surface_v1_set_anchor(
      finder_->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                          ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM);
  zwlr_layer_surface_v1_set_exclusive_zone(finder_->layer, -1);  // the whole output
  wl_surface_commit(finder_->surface);
  // The line would keep the pointer that lies on it; without it the
  // compositor looks again for the surface under the pointer.
  if (line_) {
    line_->TakeInput(false);
    wl_surface_commit(line_->surface);
  }
  client_.Flush();
  // Where the line saw the pointer last, should the finder hear nothing:
  // in XWayland's pixels, which are the compositor's.
  const port::Display* display = DisplayOfLine();
  const QPoint origin = display ? QPoint(display->screen.left, display->screen.top) : QPoint();
  const QPoint fallback =
      origin +
      ((QPointF(placed_.left, placed_.top) - QPointF(origin)) / scale_ + pointer_).toPoint();
  QTimer::singleShot(FinderWaitMSecs, this, [this, fallback, finder = finder_.get()] {
    if (finder_.get() != finder) return;
    ForgetFinder();
    OpenMenu(fallback);
  });
}

void LayerLineWindow::ForgetFinder() {
  if (!finder_) return;
  finder_.reset();
  Commit();  // the line takes the pointer again
}

void LayerLineWindow::OpenMenu(const QPoint& at) {
  if (closing_ || !menu_.MayOpen()) return;
  if (!closing_) menu_.Exec(at);
}

// ---- the seat ----

void LayerLineWindow::PointerEntered(wl_surface* surface, double x, double y) {
  if (finder_ && surface == finder_->surface) {
    ForgetFinder();
    // The finder covers the output from its corner, where XWayland's screen
    // of it lies.
    const port::Display* display = DisplayOfLine();
    const QPoint origin = display ? QPoint(display->screen.left, display->screen.top) : QPoint();
    const QPoint at = origin + QPointF(x, y).toPoint();
    QTimer::singleShot(0, this, [this, at] { OpenMenu(at); });
    return;
  }
  pointerOnLine_ = line_ && surface == line_->surface;
  if (pointerOnLine_) pointer_ = QPointF(x, y);
}

void LayerLineWindow::PointerMoved(double x, double y) {
  if (!pointerOnLine_) return;
  pointer_ = QPointF(x, y);
  if (dragFrom_) DragTo(pointer_);
}

void LayerLineWindow::PointerLeft(wl_surface* surface) {
  if (!line_ || surface != line_->surface) return;
  pointerOnLine_ = false;
  // The compositor took the pointer from the line while its button was
  // down: no release will come here, so the drag drops where it is.
  if (dragLoop_ != nullptr) dragLoop_->quit();
}

void LayerLineWindow::ConnectionLost() {
  if (closing_) return;
  if (dragLoop_ != nullptr) dragLoop_->quit();
  std::fputs(texts::commandLine::ErrorLine(texts::notes::LayerLineLost).c_str(), stderr);
  // As if the line's window were closed: the settings are saved and the
  // program ends, rather than running on with nothing to show.
  QTimer::singleShot(0, this, [this] { events_.CloseRequested(); });
}

void LayerLineWindow::ButtonChanged(uint32_t button, bool pressed) {
  if (button == BTN_LEFT) {
    leftDown_ = pressed;
    (pressed ? pressedAt_ : releasedAt_) = pointer_;
  }
  if (!pressed) {
    if (button == BTN_LEFT && dragLoop_ != nullptr) dragLoop_->quit();
    // The finder hears of the pointer only once the button is up: while it
    // is down the line keeps the pointer.
    if (button == BTN_RIGHT && menuAsked_) {
      menuAsked_ = false;
      AskPointerPosition();
    }
    return;
  }
  if (!pointerOnLine_ || closing_) return;
  std::optional<port::MouseButton> which;
  switch (button) {
    case BTN_LEFT: which = port::MouseButton::Left; break;
    case BTN_RIGHT: which = port::MouseButton::Right; break;
    case BTN_MIDDLE: which = port::MouseButton::Middle; break;
    default: return;
  }
  menuAsked_ = button == BTN_RIGHT;
  // Served after the compositor's events have been read, as Qt serves a press.
  QTimer::singleShot(0, this, [this, which] {
    if (!closing_) events_.MousePressed(*which);
  });
}

void LayerLineWindow::KeyboardEntered(wl_surface* surface) {
  if (line_ && surface == line_->surface && !closing_) events_.Activated();
}

// The commands' Ctrl keys of the main block, and the keys that open the menu.
void LayerLineWindow::KeyPressed(uint32_t keysym, bool ctrl, bool alt, bool shift) {
  if (closing_) return;
  if (keysym == XKB_KEY_Menu || (keysym == XKB_KEY_F10 && shift && !ctrl && !alt)) {
    QTimer::singleShot(0, this, [this] { AskPointerPosition(); });
    return;
  }
  if (!ctrl || alt) return;
  char key = 0;
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) key = static_cast<char>(keysym - XKB_KEY_a + 'A');
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) key = static_cast<char>(keysym);
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) key = static_cast<char>(keysym);
  if (key != 0) {
    QTimer::singleShot(0, this, [this, key] {
      if (!closing_) menu_.TriggerShortcut(key);
    });
  }
}

}  // namespace morvane
