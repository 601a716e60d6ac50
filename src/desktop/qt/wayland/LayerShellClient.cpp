/*
 * Keeps the program's own Wayland connection and turns its traffic into calls the line can use.
 * Connect opens the display, and its round trips bind the globals through AddGlobal. Each output
 * becomes an Output record: the xdg-output listener fills in its name and placement, and a hidden
 * background layer surface, once the compositor configures it, reports the work area's size. After
 * the start, the Qt socket notifiers drive ReadEvents, then Dispatch, then Flush, and Qt's
 * aboutToBlock also triggers Flush. Pointer and keyboard events go to the SeatEvents receiver,
 * with keys translated through XKB. Any failed read, dispatch or flush calls Lost, which sets
 * alive_ to false for good.
 */
#include "LayerShellClient.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>
#include <vector>

namespace morvane {

namespace {

// How long the compositor may take to answer at the start.
constexpr std::chrono::milliseconds AnswerTime{1000};

// Binds at the lower of the compositor's version and the one asked for. A newer compositor is held
// to the asked version, and an older one gives its own.
template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t offered,
        uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

// wl_shm's ARGB8888 is premultiplied.
uint32_t Premultiplied(uint32_t argb) {
  // Integer division truncates. For example, 0x80FF0000 has alpha 128, so red becomes 255*128/255
  // = 128, and the result is 0x80800000.
  const uint32_t alpha = argb >> 24;
  const auto channel = [&](int shift) {
    return (((argb >> shift) & 0xFFU) * alpha / 255) << shift;
  };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

// A width × height buffer of one colour in a pool of its own.
wl_buffer* CreateShmFill(wl_shm* shm, uint32_t argb, int32_t width, int32_t height) {
  // The memfd holds the pixels only long enough to hand them to the compositor. libwayland sends a
  // copy of the descriptor with the pool request, so closing it at the end leaves that copy in
  // place.
  const int fd = memfd_create("morvane-line", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  // Each pixel is four bytes. An 8192×1 strip writes 32768 bytes.
  const std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height, Premultiplied(argb));
  const auto bytes = static_cast<ssize_t>(pixels.size() * sizeof(uint32_t));
  wl_buffer* buffer = nullptr;
  // A short or failed write makes no pool and returns null. The descriptor is closed either way.
  if (write(fd, pixels.data(), bytes) == bytes) {
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
    // The stride is width*4 because each pixel takes four bytes. Under wl_shm, destroying the pool
    // at once is allowed: its memory lives on while the buffer does.
    buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
  }
  close(fd);
  return buffer;
}

// The single pixel takes each channel as a 32-bit fraction, premultiplied.
uint32_t Wide(uint32_t argb, int shift) {
  // Multiplying by 0x01010101 repeats the byte in all four bytes of the word. So 0xFF becomes
  // 0xFFFFFFFF, and 0x80 becomes 0x80808080.
  return ((Premultiplied(argb) >> shift) & 0xFFU) * 0x01010101U;
}

LayerShellClient* Self(void* data) { return static_cast<LayerShellClient*>(data); }

}  // namespace

// The registry's user data is the client, so both events go straight to its methods.
const wl_registry_listener LayerShellClient::RegistryListener{
    .global = [](void* self, wl_registry*, uint32_t name, const char* interface,
                 uint32_t version) { Self(self)->AddGlobal(name, interface, version); },
    .global_remove = [](void* self, wl_registry*,
                        uint32_t name) { Self(self)->RemoveGlobal(name); },
};

// The user data here is the Output record, not the client. Only the scale is kept, and it is
// clamped to at least 1.
const wl_output_listener LayerShellClient::OutputListener{
    .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                   const char*, int32_t) {},
    .mode = [](void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {},
    .done = [](void*, wl_output*) {},
    .scale = [](void* output, wl_output*,
                int32_t factor) { static_cast<Output*>(output)->scale = std::max(factor, 1); },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

// Each event keeps what the other one set, so they may arrive in either order. For example,
// placement {0,0,1920,1080} with position (1920,0) becomes {1920,0,3840,1080}.
const zxdg_output_v1_listener LayerShellClient::XdgOutputListener{
    .logical_position =
        [](void* output, zxdg_output_v1*, int32_t x, int32_t y) {
          port::Rect& r = static_cast<Output*>(output)->placement;
          r = {x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
        },
    .logical_size =
        [](void* output, zxdg_output_v1*, int32_t width, int32_t height) {
          port::Rect& r = static_cast<Output*>(output)->placement;
          r = {r.left, r.top, r.left + width, r.top + height};
        },
    .done = [](void*, zxdg_output_v1*) {},
    .name = [](void* output, zxdg_output_v1*,
               const char* name) { static_cast<Output*>(output)->name = name; },
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

const wl_seat_listener LayerShellClient::SeatListener{
    .capabilities = [](void* self, wl_seat*,
                       uint32_t capabilities) { Self(self)->SeatCapabilities(capabilities); },
    .name = [](void*, wl_seat*, const char*) {},
};

// Each handler forwards only while a receiver is set; otherwise the event is dropped. Serials are
// ignored, and wl_fixed coordinates are turned into doubles.
const wl_pointer_listener LayerShellClient::PointerListener{
    .enter =
        [](void* self, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
          if (SeatEvents* events = Self(self)->seatEvents_) {
            events->PointerEntered(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
          }
        },
    .leave =
        [](void* self, wl_pointer*, uint32_t, wl_surface* surface) {
          if (SeatEvents* events = Self(self)->seatEvents_) events->PointerLeft(surface);
        },
    .motion =
        [](void* self, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
          if (SeatEvents* events = Self(self)->seatEvents_) {
            events->PointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
          }
        },
    .button =
        [](void* self, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
          if (SeatEvents* events = Self(self)->seatEvents_) {
            events->ButtonChanged(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
          }
        },
    .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
};

// The client owns the keymap descriptor, so it is closed on every path. Formats other than XKB v1
// are ignored.
const wl_keyboard_listener LayerShellClient::KeyboardListener{
    .keymap =
        [](void* self, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
          if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
            Self(self)->Keymap(fd, size);
          }
          close(fd);
        },
    .enter =
        [](void* self, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
          if (SeatEvents* events = Self(self)->seatEvents_) events->KeyboardEntered(surface);
        },
    .leave =
        [](void* self, wl_keyboard*, uint32_t, wl_surface* surface) {
          if (SeatEvents* events = Self(self)->seatEvents_) events->KeyboardLeft(surface);
        },
    .key =
        [](void* self, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
          // Only presses reach Key. Releases are dropped.
          if (state == WL_KEYBOARD_KEY_STATE_PRESSED) Self(self)->Key(key);
        },
    .modifiers = [](void* self, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                    uint32_t locked,
                    uint32_t group) { Self(self)->Modifiers(depressed, latched, locked, group); },
    .repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {},
};

// The configure is acknowledged first, whatever happens next. The layer's user data is the Output,
// so the client comes from the wl_surface's user data, which MeasureWorkArea set. cmp_not_equal
// compares the int32 fields with the uint32 sizes without sign conversion. The callback runs only
// on a real change, so the first configure (0 to a size) counts as one, and a repeat of the same
// size does not.
const zwlr_layer_surface_v1_listener LayerShellClient::AreaListener{
    .configure =
        [](void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
           uint32_t height) {
          zwlr_layer_surface_v1_ack_configure(layer, serial);
          auto* output = static_cast<Output*>(data);
          const bool changed = std::cmp_not_equal(output->areaWidth, width) ||
                               std::cmp_not_equal(output->areaHeight, height);
          output->areaWidth = static_cast<int32_t>(width);
          output->areaHeight = static_cast<int32_t>(height);
          auto* self = static_cast<LayerShellClient*>(
              wl_proxy_get_user_data(reinterpret_cast<wl_proxy*>(output->areaSurface)));
          if (changed && self->workAreasChanged_) self->workAreasChanged_();
        },
    .closed = [](void*, zwlr_layer_surface_v1*) {},
};

// The first round trip delivers the globals. The second delivers what the bound objects tell of
// themselves: output placement and names, seat capabilities, and the first configure of each
// work-area surface.
std::unique_ptr<LayerShellClient> LayerShellClient::Connect() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  std::unique_ptr<LayerShellClient> client(new LayerShellClient(display));
  // The globals first, then what the outputs and the seat tell of
  // themselves, and the work areas.
  if (!client->RoundTrip() || client->layerShell_ == nullptr || client->compositor_ == nullptr ||
      client->viewporter_ == nullptr) {
    // Returning null destroys the client, and its destructor disconnects the display.
    return nullptr;
  }
  // An output announced before the layer shell or compositor got no work-area surface in
  // AddGlobal, so it gets one here. Outputs that already have one are skipped.
  for (const auto& output : client->outputs_) client->MeasureWorkArea(*output);
  if (!client->RoundTrip()) return nullptr;
  return client;
}

// Both notifiers watch the display's descriptor. The write notifier stays off until a flush finds
// the socket full.
LayerShellClient::LayerShellClient(wl_display* display)
    : display_(display), xkb_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &RegistryListener, this);
  readable_ = new QSocketNotifier(wl_display_get_fd(display_), QSocketNotifier::Read, this);
  connect(readable_, &QSocketNotifier::activated, this, &LayerShellClient::ReadEvents);
  writable_ = new QSocketNotifier(wl_display_get_fd(display_), QSocketNotifier::Write, this);
  writable_->setEnabled(false);
  connect(writable_, &QSocketNotifier::activated, this, &LayerShellClient::Flush);
  // What the line asked for goes out before Qt's loop waits.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &LayerShellClient::Flush);
  }
}

// The XKB state goes before its keymap, and the keymap before its context.
LayerShellClient::~LayerShellClient() {
  if (keyState_ != nullptr) xkb_state_unref(keyState_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (xkb_ != nullptr) xkb_context_unref(xkb_);
  // Disconnecting destroys every object on the compositor's side.
  wl_display_disconnect(display_);
}

// A round trip that gives up after AnswerTime: the start must not hang on a
// compositor that does not answer.
bool LayerShellClient::RoundTrip() {
  // The listener table is static because the flag pointer comes in per call as user data.
  bool answered = false;
  static const wl_callback_listener Answered{
      .done = [](void* flag, wl_callback*, uint32_t) { *static_cast<bool*>(flag) = true; }};
  wl_callback* callback = wl_display_sync(display_);
  wl_callback_add_listener(callback, &Answered, &answered);
  const auto deadline = std::chrono::steady_clock::now() + AnswerTime;
  while (!answered) {
    // Events already queued are dispatched first. prepare_read fails while any remain, so the loop
    // comes back to dispatch them.
    if (wl_display_dispatch_pending(display_) < 0) break;
    if (answered) break;
    if (wl_display_prepare_read(display_) != 0) continue;
    // The flush sends the sync request before waiting. The poll waits only for the time left
    // before the deadline.
    wl_display_flush(display_);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{wl_display_get_fd(display_), POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
      // After a successful prepare_read, the read must be either done or cancelled. On a timeout
      // or a poll error it is cancelled, and the function returns false.
      wl_display_cancel_read(display_);
      break;
    }
    if (wl_display_read_events(display_) < 0) break;
  }
  // The callback is destroyed whether or not it answered.
  wl_callback_destroy(callback);
  return answered;
}

// The socket has something to read; read_events never waits for more.
void LayerShellClient::ReadEvents() {
  // If prepare_read fails, events are already queued. Reading is then skipped, and only those
  // events are dispatched.
  if (wl_display_prepare_read(display_) == 0 && wl_display_read_events(display_) < 0) {
    Lost();
    return;
  }
  Dispatch();
}

// Handlers queue requests of their own, such as ack_configure, so a flush follows every dispatch.
void LayerShellClient::Dispatch() {
  if (!alive_) return;
  if (wl_display_dispatch_pending(display_) < 0) {
    Lost();
    return;
  }
  Flush();
}

// Once the connection is dead, nothing is flushed, so requests made later are never sent.
void LayerShellClient::Flush() {
  if (!alive_) return;
  if (wl_display_flush(display_) >= 0) {
    writable_->setEnabled(false);
  } else if (errno == EAGAIN) {
    // The write notifier calls Flush again when the socket can take more. A complete flush turns
    // the notifier off again.
    writable_->setEnabled(true);  // the compositor reads slowly: the rest when it can take it
  } else {
    Lost();
  }
}

// Runs only once. The notifiers are disabled so that a dead descriptor does not keep waking Qt's
// loop.
void LayerShellClient::Lost() {
  if (!alive_) return;
  alive_ = false;
  readable_->setEnabled(false);
  writable_->setEnabled(false);
  if (seatEvents_ != nullptr) seatEvents_->ConnectionLost();
}

// Compares against the version the layer shell was actually bound at, not the one offered.
bool LayerShellClient::KeyboardOnDemand() const {
  return zwlr_layer_shell_v1_get_version(layerShell_) >=
         ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND_SINCE_VERSION;
}

// The requested versions cap what is bound: compositor 4, layer shell 4, seat 5, outputs 2,
// xdg-output 2. Only the first seat is bound.
void LayerShellClient::AddGlobal(uint32_t name, const char* interface, uint32_t version) {
  const std::string_view kind = interface;
  if (kind == wl_compositor_interface.name) {
    compositor_ = Bind<wl_compositor>(registry_, name, wl_compositor_interface, version, 4);
  } else if (kind == wl_shm_interface.name) {
    shm_ = Bind<wl_shm>(registry_, name, wl_shm_interface, version, 1);
  } else if (kind == zwlr_layer_shell_v1_interface.name) {
    layerShell_ =
        Bind<zwlr_layer_shell_v1>(registry_, name, zwlr_layer_shell_v1_interface, version, 4);
  } else if (kind == wp_viewporter_interface.name) {
    viewporter_ = Bind<wp_viewporter>(registry_, name, wp_viewporter_interface, version, 1);
  } else if (kind == wp_single_pixel_buffer_manager_v1_interface.name) {
    singlePixel_ = Bind<wp_single_pixel_buffer_manager_v1>(
        registry_, name, wp_single_pixel_buffer_manager_v1_interface, version, 1);
  } else if (kind == zxdg_output_manager_v1_interface.name) {
    xdgOutputs_ =
        Bind<zxdg_output_manager_v1>(registry_, name, zxdg_output_manager_v1_interface, version, 2);
    // Outputs that arrived before the xdg-output manager are given their xdg outputs now.
    for (const auto& output : outputs_) AddOutputName(*output);
  } else if (kind == wl_seat_interface.name && seat_ == nullptr) {
    seat_ = Bind<wl_seat>(registry_, name, wl_seat_interface, version, 5);
    wl_seat_add_listener(seat_, &SeatListener, this);
  } else if (kind == wl_output_interface.name) {
    // The Output is on the heap, so the user-data pointer given to its listeners stays valid after
    // the unique_ptr moves into outputs_.
    auto output = std::make_unique<Output>();
    output->global = name;
    output->output = Bind<wl_output>(registry_, name, wl_output_interface, version, 2);
    wl_output_add_listener(output->output, &OutputListener, output.get());
    AddOutputName(*output);
    // If the layer shell or compositor is not bound yet, this does nothing, and Connect measures
    // the output later.
    MeasureWorkArea(*output);
    outputs_.push_back(std::move(output));
  }
}

void LayerShellClient::AddOutputName(Output& output) {
  // Does nothing without the manager, and never creates a second xdg output for the same output.
  if (xdgOutputs_ == nullptr || output.xdgOutput != nullptr) return;
  output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, output.output);
  zxdg_output_v1_add_listener(output.xdgOutput, &XdgOutputListener, &output);
}

// Committed without a buffer, the surface is sized and never shown.
void LayerShellClient::MeasureWorkArea(Output& output) {
  // No size is set, so the compositor picks one; anchoring all four edges is what allows that. The
  // exclusive zone is left at its default, so the surface is sized inside other clients' exclusive
  // zones: that is the work area.
  if (layerShell_ == nullptr || compositor_ == nullptr || output.areaLayer != nullptr) return;
  output.areaSurface = wl_compositor_create_surface(compositor_);
  // AreaListener reads this pointer to find the client.
  wl_surface_set_user_data(output.areaSurface, this);
  output.areaLayer = zwlr_layer_shell_v1_get_layer_surface(
      layerShell_, output.areaSurface, output.output, ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND,
      "morvane-work-area");
  zwlr_layer_surface_v1_add_listener(output.areaLayer, &AreaListener, &output);
  zwlr_layer_surface_v1_set_anchor(output.areaLayer, ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT |
                                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM);
  wl_region* none = wl_compositor_create_region(compositor_);
  // An empty input region means the surface never takes the pointer.
  wl_surface_set_input_region(output.areaSurface, none);
  wl_region_destroy(none);
  // This first commit, made without a buffer, asks for the configure that carries the size.
  wl_surface_commit(output.areaSurface);
}

// Only outputs are removed here. Other globals that go away stay bound.
void LayerShellClient::RemoveGlobal(uint32_t name) {
  std::erase_if(outputs_, [name](const std::unique_ptr<Output>& output) {
    if (output->global != name) return false;
    // The layer surface is destroyed before the wl_surface it was made on, and the xdg output
    // before its wl_output.
    if (output->areaLayer != nullptr) zwlr_layer_surface_v1_destroy(output->areaLayer);
    if (output->areaSurface != nullptr) wl_surface_destroy(output->areaSurface);
    if (output->xdgOutput != nullptr) zxdg_output_v1_destroy(output->xdgOutput);
    wl_output_destroy(output->output);
    return true;
  });
}

// Returns the first output whose name matches.
const LayerShellClient::Output* LayerShellClient::OutputNamed(const std::string& name) const {
  for (const auto& output : outputs_) {
    if (output->name == name) return output.get();
  }
  return nullptr;
}

// Needs an exact match of all four edges, so a screen that differs by even one pixel gives null.
const LayerShellClient::Output* LayerShellClient::OutputAt(const port::Rect& screen) const {
  for (const auto& output : outputs_) {
    if (output->placement == screen) return output.get();
  }
  return nullptr;
}

wl_buffer* LayerShellClient::CreatePixel(uint32_t argb) {
  if (!alive_) return nullptr;
  // A single-pixel buffer is preferred. Without one, a 1×1 shm buffer is made, and null comes back
  // if there is no shm either.
  if (singlePixel_ != nullptr) {
    return wp_single_pixel_buffer_manager_v1_create_u32_rgba_buffer(
        singlePixel_, Wide(argb, 16), Wide(argb, 8), Wide(argb, 0), (argb >> 24) * 0x01010101U);
  }
  return shm_ != nullptr ? CreateShmFill(shm_, argb, 1, 1) : nullptr;
}

LayerShellClient::Fill LayerShellClient::CreateFill(uint32_t argb, bool horizontal) {
  if (!alive_) return {};
  // With single-pixel buffers, or with no shm at all, the result is 1×1. Its buffer may be null.
  if (singlePixel_ != nullptr || shm_ == nullptr) return {CreatePixel(argb), 1, 1};
  // A horizontal fill is an 8192×1 strip, and a vertical one is 1×8192.
  const int32_t width = horizontal ? StripLength : 1;
  const int32_t height = horizontal ? 1 : StripLength;
  return {CreateShmFill(shm_, argb, width, height), width, height};
}

// Each device is fetched when its capability appears and released when it goes. A repeated event
// never fetches a second one.
void LayerShellClient::SeatCapabilities(uint32_t capabilities) {
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (pointer && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &PointerListener, this);
  } else if (!pointer && pointer_ != nullptr) {
    wl_pointer_release(pointer_);
    pointer_ = nullptr;
  }
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (keyboard && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &KeyboardListener, this);
  } else if (!keyboard && keyboard_ != nullptr) {
    wl_keyboard_release(keyboard_);
    keyboard_ = nullptr;
  }
}

// If mmap fails, the function simply returns, and the caller closes the descriptor.
void LayerShellClient::Keymap(int fd, uint32_t size) {
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (text == MAP_FAILED || xkb_ == nullptr) return;
  xkb_keymap* keymap = xkb_keymap_new_from_string(
      xkb_, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  // A keymap that does not compile leaves the last one in use.
  if (keymap == nullptr) return;
  // The new state starts with no modifiers set, until the next Modifiers event arrives.
  if (keyState_ != nullptr) xkb_state_unref(keyState_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  keyState_ = xkb_state_new(keymap_);
}

void LayerShellClient::Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                                 uint32_t group) {
  // The layout group is applied only as the locked group; the depressed and latched groups are
  // passed as 0.
  if (keyState_ != nullptr)
    xkb_state_update_mask(keyState_, depressed, latched, locked, 0, 0, group);
}

// Keys that arrive before any keymap, or while no receiver is set, are dropped.
void LayerShellClient::Key(uint32_t key) {
  if (keyState_ == nullptr || seatEvents_ == nullptr) return;
  // Wayland's key codes are the kernel's; XKB's lie 8 above them.
  const xkb_keycode_t code = key + 8;
  const auto active = [&](const char* modifier) {
    return xkb_state_mod_name_is_active(keyState_, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  // get_one_sym gives the symbol for the effective modifiers and group. The three flags count
  // latched and locked modifiers as well as held ones.
  seatEvents_->KeyPressed(xkb_state_key_get_one_sym(keyState_, code), active(XKB_MOD_NAME_CTRL),
                          active(XKB_MOD_NAME_ALT), active(XKB_MOD_NAME_SHIFT));
}

}  // namespace morvane
