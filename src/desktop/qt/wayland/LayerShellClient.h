// The program's own connection to the Wayland compositor, for the line
// alone: Qt runs on XWayland, where no window can be a layer surface. Its
// events are read from Qt's event loop without ever blocking it; once the
// compositor has gone away the connection is dead, and the requests sent on
// it are dropped.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WaylandProtocols.h"
#include "port/Values.h"

class QSocketNotifier;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace morvane {

// What the seat reports about the client's own surfaces, and the
// connection's end.
class SeatEvents {
 public:
  // Positions are in the surface's own (logical) pixels.
  virtual void PointerEntered(wl_surface* surface, double x, double y) = 0;
  virtual void PointerMoved(double x, double y) = 0;  // over the surface entered last
  virtual void PointerLeft(wl_surface* surface) = 0;
  // button: the Linux input code (BTN_LEFT, ...).
  virtual void ButtonChanged(uint32_t button, bool pressed) = 0;
  virtual void KeyboardEntered(wl_surface* surface) = 0;
  virtual void KeyboardLeft(wl_surface* surface) = 0;
  // A key went down: its symbol in the layout's level that the state gives,
  // and whether Ctrl, Alt and Shift were down.
  virtual void KeyPressed(uint32_t keysym, bool ctrl, bool alt, bool shift) = 0;
  // The compositor closed the connection, or the program broke it: nothing
  // more comes, and nothing sent arrives.
  virtual void ConnectionLost() = 0;

 protected:
  ~SeatEvents() = default;
};

class LayerShellClient final : public QObject {
 public:
  struct Output {
    wl_output* output = nullptr;
    uint32_t global = 0;
    zxdg_output_v1* xdgOutput = nullptr;
    std::string name;      // the compositor's name for it
    port::Rect placement;  // in the layout, in logical pixels as XWayland's screens
    int32_t scale = 1;
    // A layer surface that never shows, held to all four edges, which the
    // compositor sizes to the area its bars leave: the work area's size.
    wl_surface* areaSurface = nullptr;
    zwlr_layer_surface_v1* areaLayer = nullptr;
    int32_t areaWidth = 0, areaHeight = 0;  // logical; 0 until told
  };

  // Null when there is no Wayland display, its compositor offers no layer
  // shell or no viewporter (every one with layer shell has it, and the line
  // is a stretched buffer), or it does not answer within a second.
  [[nodiscard]] static std::unique_ptr<LayerShellClient> Connect();
  ~LayerShellClient() override;
  LayerShellClient(const LayerShellClient&) = delete;
  LayerShellClient& operator=(const LayerShellClient&) = delete;

  [[nodiscard]] bool Alive() const { return alive_; }
  [[nodiscard]] wl_compositor* Compositor() const { return compositor_; }
  [[nodiscard]] zwlr_layer_shell_v1* LayerShell() const { return layerShell_; }
  // Whether a layer surface can ask for the keyboard on demand (version 4).
  [[nodiscard]] bool KeyboardOnDemand() const;
  [[nodiscard]] wp_viewporter* Viewporter() const { return viewporter_; }
  // The output of that name; null (the compositor's choice) when none has it.
  [[nodiscard]] const Output* OutputNamed(const std::string& name) const;
  // The output that lies where XWayland shows this screen; null when none.
  [[nodiscard]] const Output* OutputAt(const port::Rect& screen) const;
  // A buffer of one colour.
  struct Fill {
    wl_buffer* buffer = nullptr;  // null on a dead connection, or with no way to make one
    int32_t width = 1, height = 1;
  };
  // The longest strip that CreateFill makes.
  static constexpr int32_t StripLength = 8192;
  // A buffer of one pixel of this colour, 0xAARRGGBB.
  [[nodiscard]] wl_buffer* CreatePixel(uint32_t argb);
  // This colour to stretch over a line: one pixel where the compositor
  // offers single-pixel buffers, which it fills as a rectangle; else a
  // strip StripLength long, horizontal or vertical, to be cut to the line's
  // length: a renderer that stretches one pixel over a whole line in fixed
  // point falls a few pixels short of its end (sway 1.7 with pixman).
  [[nodiscard]] Fill CreateFill(uint32_t argb, bool horizontal);
  // Where the seat's pointer and keyboard report; null for nowhere.
  void SetSeatEvents(SeatEvents* events) { seatEvents_ = events; }
  // Sends the requests made so far.
  void Flush();
  // changed runs whenever an output's work area changes size.
  void WatchWorkAreas(std::function<void()> changed) { workAreasChanged_ = std::move(changed); }

 private:
  explicit LayerShellClient(wl_display* display);
  bool RoundTrip();
  void ReadEvents();
  void Dispatch();
  void Lost();
  void AddGlobal(uint32_t name, const char* interface, uint32_t version);
  void RemoveGlobal(uint32_t name);
  void AddOutputName(Output& output);
  void MeasureWorkArea(Output& output);
  void SeatCapabilities(uint32_t capabilities);
  void Keymap(int fd, uint32_t size);
  void Key(uint32_t key);
  void Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

  static const wl_registry_listener RegistryListener;
  static const wl_output_listener OutputListener;
  static const zxdg_output_v1_listener XdgOutputListener;
  static const wl_seat_listener SeatListener;
  static const wl_pointer_listener PointerListener;
  static const wl_keyboard_listener KeyboardListener;
  static const zwlr_layer_surface_v1_listener AreaListener;

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  wp_viewporter* viewporter_ = nullptr;
  wp_single_pixel_buffer_manager_v1* singlePixel_ = nullptr;
  zxdg_output_manager_v1* xdgOutputs_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
  SeatEvents* seatEvents_ = nullptr;
  std::function<void()> workAreasChanged_;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* keyState_ = nullptr;
  QSocketNotifier* readable_ = nullptr;
  QSocketNotifier* writable_ = nullptr;
  bool alive_ = true;
};

}  // namespace morvane
