/*
 * Drives Qt's windows straight through the X server when Qt runs on its xcb platform. Each
 * function first asks Connection for Qt's own xcb connection and, off X, does nothing, returns
 * false or nullopt, or falls back to a Qt flag; builds without xcb get the same fallbacks as stubs
 * at the end. The free functions place, shape and colour windows, write size hints and EWMH
 * states, and move a window out of the window manager's hands (override-redirect) and back.
 * OwnPlacements, KeptAbove and TrayAppears install native event filters that see every xcb event
 * before Qt does. Calls that need a reply block on a round trip to the server.
 */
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
#include <string>
#include <utility>
#include <vector>
#endif

namespace morvane::x11 {

#if QT_CONFIG(xcb)
namespace {

// How long the window manager may take to let go of a withdrawn window.
constexpr int WithdrawMSecs = 1000;

// Null whenever the platform is not xcb, so every caller tests it before touching X.
xcb_connection_t* Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const auto* native = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return native ? native->connection() : nullptr;
}

// xcb hands out replies allocated with malloc.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb reply functions return null on failure (errors go nowhere here, as null is passed for them),
// so every caller tests the owned reply before reading it.
template <class T>
Reply<T> Own(T* reply) {
  return Reply<T>(reply, &std::free);
}

// only_if_exists is 0, so a missing atom is created; a failed round trip gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  const auto reply = Own(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t window) {
  const auto reply = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Each given atom is erased and, when adding, appended once, so duplicates collapse. Example:
// state {A,B}, atoms {B,C}, add gives {A,B} then {A,B,C}; remove gives {A}.
void EditStateProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wmState,
                       const std::vector<xcb_atom_t>& atoms, bool add) {
  const auto reply = Own(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, wmState, XCB_ATOM_ATOM, 0, 1024), nullptr));
  std::vector<xcb_atom_t> state;
  // A missing property or one of another type counts as empty.
  if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, four per 32-bit atom.
    state.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
  }
  const std::vector<xcb_atom_t> before = state;
  for (xcb_atom_t atom : atoms) {
    std::erase(state, atom);
    if (add) state.push_back(atom);
  }
  // A request that changes nothing writes nothing.
  if (state == before) return;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmState, XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(state.size()), state.data());
}

// Only atoms[0] and atoms[1] go into the message, so callers pass at least two. Sent to the root
// with the substructure masks, where the window manager listens.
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

// The attribute is read when the window is mapped, which is why the callers below unmap first.
void SetOverrideRedirect(xcb_connection_t* c, xcb_window_t window, bool on) {
  const uint32_t value = on ? 1 : 0;
  xcb_change_window_attributes(c, window, XCB_CW_OVERRIDE_REDIRECT, &value);
}

// The window manager has let go of the window: back on the root, and no
// WM_STATE other than withdrawn.
bool Withdrawn(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wmState) {
  // A window whose tree cannot be read counts as withdrawn, so the wait below ends.
  const auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
  if (!tree) return true;
  // Still inside a frame of the window manager.
  if (tree->parent != tree->root) return false;
  const auto state = Own(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, wmState, XCB_ATOM_ANY, 0, 1), nullptr));
  // A missing or short WM_STATE, or a first value of 0 (withdrawn), counts as let go.
  return !state || xcb_get_property_value_length(state.get()) < 4 ||
         *static_cast<const uint32_t*>(xcb_get_property_value(state.get())) == 0;
}

// Above with no sibling puts the window at the top of its siblings.
void Raise(xcb_connection_t* c, xcb_window_t window) {
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

}  // namespace

// A mapped window's state belongs to the window manager, so it is asked by message; an unmapped
// one gets the property written, read when it is mapped. Taskbar and pager always change together.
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
  // Bits of the hints' flag word; index 17 of the 18 fields is the gravity.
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

// Clamping keeps each value inside the 16-bit range before the cast. Example: x 40000 becomes
// 32767, x -40000 becomes -32768 (sign-extended into 32 bits), and width 0 becomes 1.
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

// Off X no filter is installed, so nativeEventFilter never runs.
OwnPlacements::OwnPlacements(QWindow& window) : window_(window) {
  if (!Connection()) return;
  id_ = static_cast<uint32_t>(window.winId());
  QCoreApplication::instance()->installNativeEventFilter(this);
}

// Returning true keeps the event from Qt. While the pointer is outside, a ConfigureNotify for this
// window at placed_'s size is kept from Qt when it comes from the server, or when it is a sent
// event at placed_'s corner. Example: placed_ at 100,50 sized 400x300; a sent event at 120,80 of
// that size reaches Qt, a server event of that size does not.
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

// Runs once per entry, as pointerInside_ stops repeats. When Qt's idea of the place differs from
// placed_, a ConfigureNotify with placed_ is sent to the window itself; with pointerInside_ now
// set, the filter above lets it through to Qt.
void OwnPlacements::PointerEntered() {
  xcb_connection_t* c = Connection();
  if (!c || pointerInside_) return;
  pointerInside_ = true;
  // Qt keeps its own, scaled and rounded, pixels.
  const auto known = [this] {
    const qreal ratio = window_.devicePixelRatio();
    const QRectF qt(QPointF(window_.position()) * ratio, QSizeF(window_.size()) * ratio);
    // Both corners must lie within a Manhattan distance under 2 × ratio device pixels. Example:
    // ratio 1.5 gives 3; Qt at (101,50) against placed (100,50) is 1, so known.
    return (qt.topLeft() - QPointF(placed_.topLeft())).manhattanLength() < 2 * ratio &&
           (qt.bottomRight() - QRectF(placed_).bottomRight()).manhattanLength() < 2 * ratio;
  };
  // An empty placed_ means nothing has been placed yet.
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
  // Waits up to 250 ms, polling every 2 ms, for Qt to take the sent place; user input stays queued
  // meanwhile.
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

// For each kind, a shown shape is reset to the whole window by a mask of none; a hidden one gets
// an empty rectangle list, so nothing is drawn or input passes through.
void SetShape(QWindow& window, bool drawn, bool input) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  for (const auto& [kind, shown] :
       {std::pair{XCB_SHAPE_SK_BOUNDING, drawn}, std::pair{XCB_SHAPE_SK_INPUT, input}}) {
    if (shown) {
      xcb_shape_mask(c, XCB_SHAPE_SO_SET, kind, id, 0, 0, XCB_PIXMAP_NONE);
    } else {
      xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 0,
                           nullptr);
    }
  }
  xcb_flush(c);
}

// Off X, only input transparency is set. An unmapped window just gets override-redirect for its
// next map; a mapped one is withdrawn, waited for, then mapped again unmanaged and raised.
void TakeFromWindowManager(QWindow& window) {
  xcb_connection_t* c = Connection();
  if (!c) {
    window.setFlag(Qt::WindowTransparentForInput, true);
    return;
  }
  const auto id = static_cast<xcb_window_t>(window.winId());
  if (!window.isVisible()) {
    SetOverrideRedirect(c, id, true);
    xcb_flush(c);
    return;
  }
  // Withdrawn the ICCCM way: unmapped, and the window manager told so even
  // if it missed the unmapping.
  const xcb_window_t root = RootOf(c, id);
  xcb_unmap_window(c, id);
  xcb_unmap_notify_event_t unmapped{};
  unmapped.response_type = XCB_UNMAP_NOTIFY;
  // The synthetic UnmapNotify names the root as its event window, as the ICCCM asks for a
  // withdrawal.
  unmapped.event = root;
  unmapped.window = id;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&unmapped));
  xcb_flush(c);
  // Mapped again before the window manager has let go, the window would stay
  // in its hands.
  const xcb_atom_t wmState = Atom(c, "WM_STATE");
  const QDeadlineTimer deadline(WithdrawMSecs);
  while (!Withdrawn(c, id, wmState) && !deadline.hasExpired()) QThread::msleep(5);
  SetOverrideRedirect(c, id, true);
  xcb_map_window(c, id);
  Raise(c, id);
  xcb_flush(c);
}

// A mapped window is unmapped around the change, since override-redirect and the states are read
// at map. ABOVE and STAYS_ON_TOP are always added; skip-taskbar and skip-pager follow skipTaskbar.
void GiveToWindowManager(QWindow& window, bool skipTaskbar) {
  xcb_connection_t* c = Connection();
  if (!c) {
    window.setFlag(Qt::WindowTransparentForInput, false);
    return;
  }
  const auto id = static_cast<xcb_window_t>(window.winId());
  const bool mapped = window.isVisible();
  if (mapped) xcb_unmap_window(c, id);
  SetOverrideRedirect(c, id, false);
  // A window manager drops the states of a window it let go of; these are
  // the ones it reads when it takes the window on again.
  const xcb_atom_t netWmState = Atom(c, "_NET_WM_STATE");
  EditStateProperty(c, id, netWmState,
                    {Atom(c, "_NET_WM_STATE_ABOVE"), Atom(c, "_NET_WM_STATE_STAYS_ON_TOP")}, true);
  EditStateProperty(c, id, netWmState,
                    {Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(c, "_NET_WM_STATE_SKIP_PAGER")},
                    skipTaskbar);
  if (mapped) xcb_map_window(c, id);
  xcb_flush(c);
}

// Saves the root's event mask as this connection had it and adds SubstructureNotify, so every
// top-level window's events arrive here; the destructor puts the saved mask back.
KeptAbove::KeptAbove(QWindow& window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  id_ = static_cast<uint32_t>(window.winId());
  root_ = RootOf(c, id_);
  const auto attributes =
      Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root_), nullptr));
  rootEvents_ = attributes ? attributes->your_event_mask : 0;
  const uint32_t events = rootEvents_ | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &events);
  xcb_flush(c);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

TrayAppears::TrayAppears(QWindow& window, std::function<void()> appeared)
    : appeared_(std::move(appeared)) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  root_ = RootOf(c, static_cast<xcb_window_t>(window.winId()));
  manager_ = Atom(c, "MANAGER");
  // The screen's number names the selection; Qt opens one screen's display.
  const xcb_setup_t* setup = xcb_get_setup(c);
  int screen = 0;
  // The index of the screen whose root is this window's root; if none matches, it ends at the
  // number of screens.
  for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup); it.rem;
       xcb_screen_next(&it), ++screen) {
    if (it.data->root == root_) break;
  }
  selection_ = Atom(c, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str());
  // The message goes to the root's StructureNotify listeners.
  const auto attributes =
      Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root_), nullptr));
  const uint32_t events = (attributes ? attributes->your_event_mask : 0) |
                          static_cast<uint32_t>(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &events);
  xcb_flush(c);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

TrayAppears::~TrayAppears() {
  if (root_ != 0) QCoreApplication::instance()->removeNativeEventFilter(this);
}

// A MANAGER message on the root whose second field names this screen's tray selection means a tray
// has appeared; appeared_ runs each time one does.
bool TrayAppears::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  if (client->window == root_ && client->type == manager_ && client->data.data32[1] == selection_) {
    appeared_();
  }
  return false;  // Qt's tray icon docks on it too
}

// Off X id_ stays 0 and nothing was changed, so nothing is undone.
KeptAbove::~KeptAbove() {
  xcb_connection_t* c = Connection();
  if (!c || id_ == 0) return;
  QCoreApplication::instance()->removeNativeEventFilter(this);
  xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &rootEvents_);
  xcb_flush(c);
}

bool KeptAbove::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const uint8_t type = event->response_type & 0x7f;
  // The events of the root's children all name the root and the child
  // first; Qt did not ask for them and need not see them.
  switch (type) {
    case XCB_CREATE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY: break;
    default: return false;
  }
  // All eight event types keep event and window at the same offsets, so they are read through the
  // MapNotify layout; override_redirect sits elsewhere in ConfigureNotify, hence its own cast.
  const auto* about = static_cast<const xcb_map_notify_event_t*>(message);
  // Only events about the root's direct children, never the root itself.
  if (about->event != root_ || about->window == root_) return false;
  // Only a mapped or reconfigured window that the window manager manages can cover this one; other
  // events never lead to a raise.
  bool managed = false;
  if (type == XCB_MAP_NOTIFY) {
    managed = !about->override_redirect;
  } else if (type == XCB_CONFIGURE_NOTIFY) {
    managed = !static_cast<const xcb_configure_notify_event_t*>(message)->override_redirect;
  }
  if (managed && about->window != id_) {
    xcb_connection_t* c = Connection();
    const auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, root_), nullptr));
    const int count = tree ? xcb_query_tree_children_length(tree.get()) : 0;
    // The children come bottom to top, so the last one is topmost; the window is raised only when
    // something else is above it.
    if (count > 0 && xcb_query_tree_children(tree.get())[count - 1] != id_) {
      Raise(c, id_);
      xcb_flush(c);
    }
  }
  // The events are kept from Qt only when this connection had not asked for them on the root
  // before.
  return (rootEvents_ & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY) == 0;
}

// The first screen's default colour map allocates the pixel. Qt's 8-bit channels become 16-bit by
// ×257: 255 gives 65535, 128 gives 32896. When allocation fails, black is used.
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
  // A width and height of 0 clear the whole window to the new background.
  xcb_clear_area(c, 0, id, 0, 0, 0, 0);
  xcb_flush(c);
  return true;
}

// Intersects the first area of _NET_WORKAREA with the screen in device pixels. Example: a screen
// at 1920,0 sized 1280x720 at ratio 1.5 is 1920,0 1920x1080; an area 0,0 3840x1050 gives 1920,0
// 1920x1050.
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
  // Four 32-bit values, 16 bytes, are needed; otherwise the whole screen is the area.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16) {
    return device;
  }
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  const QRect area(static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                   static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3]));
  return area.isValid() ? area & device : device;
}

// Asks the server for the live button mask of the pointer (button 1) instead of Qt's own record of
// its events.
bool LeftButtonDown() {
  xcb_connection_t* c = Connection();
  if (!c) return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto reply = Own(xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
  return reply && (reply->mask & XCB_BUTTON_MASK_1) != 0;
}

// Root coordinates of the pointer on the first screen's root.
std::optional<QPoint> PointerPosition() {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto reply = Own(xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
  if (!reply) return std::nullopt;
  return QPoint(reply->root_x, reply->root_y);
}

// Translates the window's origin to root coordinates: where its inside sits on the screen,
// whatever frame surrounds it.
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

// Without xcb support every call does nothing or reports that it could not; taking from and giving
// to the window manager fall back to input transparency, and LeftButtonDown to Qt's state.
OwnPlacements::OwnPlacements(QWindow& window) : window_(window) {}
bool OwnPlacements::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }
void OwnPlacements::PointerEntered() {}
void SetSkipTaskbar(QWindow&, bool) {}
bool Place(QWindow&, const QRect&) { return false; }
bool ReplaceSizeHints(QWindow&, const QRect&) { return false; }
bool SetBackground(QWindow&, const QColor&) { return false; }
void SetShape(QWindow&, bool, bool) {}
void TakeFromWindowManager(QWindow& window) { window.setFlag(Qt::WindowTransparentForInput, true); }
void GiveToWindowManager(QWindow& window, bool) {
  window.setFlag(Qt::WindowTransparentForInput, false);
}
TrayAppears::TrayAppears(QWindow&, std::function<void()> appeared)
    : appeared_(std::move(appeared)) {}
TrayAppears::~TrayAppears() = default;
bool TrayAppears::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }
KeptAbove::KeptAbove(QWindow&) {}
KeptAbove::~KeptAbove() = default;
bool KeptAbove::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }
bool LeftButtonDown() { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); }
std::optional<QPoint> PointerPosition() { return std::nullopt; }
std::optional<QRect> WorkArea(const QScreen&) { return std::nullopt; }
std::optional<QPoint> WindowPosition(QWindow&) { return std::nullopt; }

#endif

}  // namespace morvane::x11
