#include "X11.h"

#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace x11 {

#if QT_CONFIG(xcb)
namespace {

xcb_connection_t* Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const auto* native = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return native ? native->connection() : nullptr;
}

// xcb hands out replies allocated with malloc.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Own(T* reply) {
  return Reply<T>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  const auto reply = Own(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t window) {
  const auto reply = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

void EditStateProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wmState,
                       const std::vector<xcb_atom_t>& atoms, bool add) {
  const auto reply = Own(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, wmState, XCB_ATOM_ATOM, 0, 1024), nullptr));
  std::vector<xcb_atom_t> state;
  if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    state.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
  }
  const std::vector<xcb_atom_t> before = state;
  for (xcb_atom_t atom : atoms) {
    std::erase(state, atom);
    if (add) state.push_back(atom);
  }
  if (state == before) return;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmState, XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(state.size()), state.data());
}

void AskWindowManager(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wmState,
                      const std::vector<xcb_atom_t>& atoms, bool add) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = wmState;
  event.data.data32[0] = add ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  event.data.data32[1] = atoms[0];
  event.data.data32[2] = atoms[1];
  event.data.data32[3] = 1;  // sent by a normal application
  xcb_send_event(c, 0, RootOf(c, window),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
}

}  // namespace

void SetSkipTaskbar(QWindow& window, bool skip) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t wmState = Atom(c, "_NET_WM_STATE");
  const std::vector<xcb_atom_t> atoms = {Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                         Atom(c, "_NET_WM_STATE_SKIP_PAGER")};
  if (window.isVisible()) {
    AskWindowManager(c, id, wmState, atoms, skip);
  } else {
    EditStateProperty(c, id, wmState, atoms, skip);
  }
  xcb_flush(c);
}

// WM_SIZE_HINTS of the ICCCM: where the program itself put the window, and
// nothing else, so sizes go in steps of one pixel.
void SetSizeHints(xcb_connection_t* c, xcb_window_t window, const QRect& place) {
  constexpr uint32_t ProgramPosition = 1 << 2, ProgramSize = 1 << 3, WindowGravity = 1 << 9;
  constexpr uint32_t NorthWestGravity = 1;
  std::array<uint32_t, 18> hints{};
  hints[0] = ProgramPosition | ProgramSize | WindowGravity;
  hints[1] = static_cast<uint32_t>(place.x());
  hints[2] = static_cast<uint32_t>(place.y());
  hints[3] = static_cast<uint32_t>(place.width());
  hints[4] = static_cast<uint32_t>(place.height());
  hints[17] = NorthWestGravity;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, static_cast<uint32_t>(hints.size()),
                      hints.data());
}

bool Place(QWindow& window, const QRect& devicePixels) {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  const auto id = static_cast<xcb_window_t>(window.winId());
  // X takes positions as 16-bit signed and sizes as 16-bit unsigned numbers
  // in 32-bit fields.
  const uint32_t values[] = {
      static_cast<uint32_t>(static_cast<int16_t>(std::clamp(devicePixels.x(), -32768, 32767))),
      static_cast<uint32_t>(static_cast<int16_t>(std::clamp(devicePixels.y(), -32768, 32767))),
      static_cast<uint32_t>(std::clamp(devicePixels.width(), 1, 32767)),
      static_cast<uint32_t>(std::clamp(devicePixels.height(), 1, 32767))};
  xcb_configure_window(c, id,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  xcb_flush(c);
  return true;
}

OwnPlacements::OwnPlacements(QWindow& window) : window_(window) {
  if (!Connection()) return;
  id_ = static_cast<uint32_t>(window.winId());
  QCoreApplication::instance()->installNativeEventFilter(this);
}

bool OwnPlacements::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (pointerInside_ || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_configure_notify_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY || event->window != id_ ||
      event->width != placed_.width() || event->height != placed_.height()) {
    return false;
  }
  // The server's word gives the place within the window manager's frame, so
  // only the size tells; the window manager's (a sent event) gives the place
  // on the screen.
  const bool sent = (event->response_type & 0x80) != 0;
  return !sent || QPoint(event->x, event->y) == placed_.topLeft();
}

void OwnPlacements::PointerEntered() {
  xcb_connection_t* c = Connection();
  if (!c || pointerInside_) return;
  pointerInside_ = true;
  // Qt keeps its own, scaled and rounded, pixels.
  const auto known = [this] {
    const qreal ratio = window_.devicePixelRatio();
    const QRectF qt(QPointF(window_.position()) * ratio, QSizeF(window_.size()) * ratio);
    return (qt.topLeft() - QPointF(placed_.topLeft())).manhattanLength() < 2 * ratio &&
           (qt.bottomRight() - QRectF(placed_).bottomRight()).manhattanLength() < 2 * ratio;
  };
  if (placed_.isEmpty() || known()) return;
  xcb_configure_notify_event_t event{};
  event.response_type = XCB_CONFIGURE_NOTIFY;
  event.event = id_;
  event.window = id_;
  event.x = static_cast<int16_t>(placed_.x());
  event.y = static_cast<int16_t>(placed_.y());
  event.width = static_cast<uint16_t>(placed_.width());
  event.height = static_cast<uint16_t>(placed_.height());
  xcb_send_event(c, 0, id_, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&event));
  xcb_flush(c);
  const QDeadlineTimer deadline(250);
  while (!known() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(2);
  }
}

bool ReplaceSizeHints(QWindow& window, const QRect& devicePixels) {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  SetSizeHints(c, static_cast<xcb_window_t>(window.winId()), devicePixels);
  return true;
}

void SetEmptyShape(QWindow& window, bool empty) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  for (const xcb_shape_kind_t kind : {XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT}) {
    if (empty) {
      xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 0,
                           nullptr);
    } else {
      xcb_shape_mask(c, XCB_SHAPE_SO_SET, kind, id, 0, 0, XCB_PIXMAP_NONE);
    }
  }
  xcb_flush(c);
}

bool SetBackground(QWindow& window, const QColor& color) {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  // The colour map turns the colour into the pixel value of the window's visual.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const QColor rgb = color.toRgb();
  const auto reply = Own(xcb_alloc_color_reply(
      c,
      xcb_alloc_color(c, screen->default_colormap, static_cast<uint16_t>(rgb.red() * 257),
                      static_cast<uint16_t>(rgb.green() * 257),
                      static_cast<uint16_t>(rgb.blue() * 257)),
      nullptr));
  const auto id = static_cast<xcb_window_t>(window.winId());
  const uint32_t pixel = reply ? reply->pixel : screen->black_pixel;
  xcb_change_window_attributes(c, id, XCB_CW_BACK_PIXEL, &pixel);
  xcb_clear_area(c, 0, id, 0, 0, 0, 0);
  xcb_flush(c);
  return true;
}

std::optional<QRect> WorkArea(const QScreen& screen) {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  // Qt keeps a screen's top-left corner unscaled and scales its size.
  const QRect logical = screen.geometry();
  const QRect device(logical.topLeft(),
                     (QSizeF(logical.size()) * screen.devicePixelRatio()).toSize());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto reply = Own(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16) {
    return device;
  }
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  const QRect area(static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                   static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3]));
  return area.isValid() ? area & device : device;
}

bool LeftButtonDown() {
  xcb_connection_t* c = Connection();
  if (!c) return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto reply = Own(xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
  return reply && (reply->mask & XCB_BUTTON_MASK_1) != 0;
}

std::optional<QPoint> PointerPosition() {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto reply = Own(xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
  if (!reply) return std::nullopt;
  return QPoint(reply->root_x, reply->root_y);
}

std::optional<QPoint> WindowPosition(QWindow& window) {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto reply = Own(xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, id, RootOf(c, id), 0, 0), nullptr));
  if (!reply) return std::nullopt;
  return QPoint(reply->dst_x, reply->dst_y);
}

#else

OwnPlacements::OwnPlacements(QWindow& window) : window_(window) {}
bool OwnPlacements::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }
void OwnPlacements::PointerEntered() {}
void SetSkipTaskbar(QWindow&, bool) {}
bool Place(QWindow&, const QRect&) { return false; }
bool ReplaceSizeHints(QWindow&, const QRect&) { return false; }
bool SetBackground(QWindow&, const QColor&) { return false; }
void SetEmptyShape(QWindow&, bool) {}
bool LeftButtonDown() { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); }
std::optional<QPoint> PointerPosition() { return std::nullopt; }
std::optional<QRect> WorkArea(const QScreen&) { return std::nullopt; }
std::optional<QPoint> WindowPosition(QWindow&) { return std::nullopt; }

#endif

}  // namespace x11
