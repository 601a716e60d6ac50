// The pointer and the keyboard of the Wayland end-to-end tests: a virtual
// pointer and a virtual keyboard on the compositor's seat, driven by one
// command a line on standard input. Each command is answered "ok" once the
// compositor has taken it (after a round trip), so that the test looks only
// at what followed it.
//
//   wayland_input WIDTH HEIGHT     the output layout's size in its pixels
//   move X Y                       the pointer to X Y of the layout
//   click left|right|middle
//   press left|right|middle        held until its release, as a drag wants
//   release left|right|middle
//   key ctrl+r                     keys pressed in order, released in reverse

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace morvane {
namespace {

struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* pointers = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t /*version*/) {
  auto& globals = *static_cast<Globals*>(data);
  const std::string_view kind = interface;
  if (kind == wl_seat_interface.name && globals.seat == nullptr) {
    globals.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (kind == zwlr_virtual_pointer_manager_v1_interface.name) {
    globals.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (kind == zwp_virtual_keyboard_manager_v1_interface.name) {
    globals.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
}

void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener kRegistryListener = {.global = OnGlobal,
                                                .global_remove = OnGlobalRemove};

// Event times for the virtual pointer and keyboard come from the steady clock in milliseconds,
// truncated to 32 bits, so they wrap after 2^32 ms, about 49.7 days.
uint32_t Milliseconds() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// These deleters let unique_ptr release xkb objects by dropping a reference rather than by delete.
struct KeymapDeleter {
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct StateDeleter {
  void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
struct ContextDeleter {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
};

// The keyboard keeps an xkb state of its own to tell the compositor the
// modifiers that its key presses make, as a real keyboard's driver does.
class Keyboard {
 public:
  // The virtual keyboard is created first, then the default keymap is compiled and uploaded
  // through a memfd. Any failure on the way leaves state_ null, which Ready reports, while
  // keyboard_ still exists and is destroyed by the destructor.
  Keyboard(zwp_virtual_keyboard_manager_v1* manager, wl_seat* seat)
      : keyboard_(zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat)),
        context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    if (!context_) return;
    // The system's default rules: a US layout, as the compositor's own.
    keymap_.reset(xkb_keymap_new_from_names(context_.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap_) return;
    state_.reset(xkb_state_new(keymap_.get()));
    // xkb hands back a malloc'd string, so std::free, not delete, releases it.
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap_.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    // The size counts the terminating NUL: a keymap of 5000 characters sends 5001 bytes, and the
    // keymap request's size covers all of them.
    const size_t size = std::strlen(text.get()) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    // A failed memfd or a short write counts as no keymap: clearing state_ makes Ready fail, so
    // Main runs no command.
    if (fd < 0 || write(fd, text.get(), size) != static_cast<ssize_t>(size)) {
      if (fd >= 0) close(fd);
      state_.reset();
      return;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<uint32_t>(size));
    close(fd);  // the request carries a duplicate
  }
  ~Keyboard() { zwp_virtual_keyboard_v1_destroy(keyboard_); }
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  [[nodiscard]] bool Ready() const { return state_ != nullptr; }

  // The keycode whose first level gives the named keysym, if any.
  [[nodiscard]] std::optional<xkb_keycode_t> Keycode(const std::string& name) const {
    // Short aliases name the left-hand modifier keysyms, so "ctrl+r" looks up Control_L and then
    // r; any other name goes to xkb as it stands.
    static const std::pair<const char*, const char*> kModifiers[] = {
        {"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"}, {"super", "Super_L"}};
    std::string keysym_name = name;
    for (const auto& [alias, real] : kModifiers) {
      if (name == alias) keysym_name = real;
    }
    const xkb_keysym_t wanted =
        xkb_keysym_from_name(keysym_name.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
    if (wanted == XKB_KEY_NoSymbol) return std::nullopt;
    // Every keycode from min to max inclusive is scanned, and the first key whose layout 0, level
    // 0 carries the keysym wins, so a symbol reachable only on a higher level, such as one that
    // needs Shift, is not found.
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_.get());
         code <= xkb_keymap_max_keycode(keymap_.get()); ++code) {
      const xkb_keysym_t* syms = nullptr;
      const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), code, 0, 0, &syms);
      for (int i = 0; i < count; ++i) {
        if (syms[i] == wanted) return code;
      }
    }
    return std::nullopt;
  }

  // The key event goes out first, then the local state is updated and the modifier masks it yields
  // are sent, so after Control_L goes down the depressed mask carries Control before the next key
  // is pressed.
  void Send(xkb_keycode_t code, bool pressed) {
    // The protocol carries evdev codes, which xkb's are offset from by 8.
    zwp_virtual_keyboard_v1_key(
        keyboard_, Milliseconds(), code - 8,
        pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    xkb_state_update_key(state_.get(), code, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
    zwp_virtual_keyboard_v1_modifiers(
        keyboard_, xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(state_.get(), XKB_STATE_LAYOUT_EFFECTIVE));
  }

 private:
  // A raw proxy owned by this object; the xkb members below are released by their deleters in
  // reverse order of declaration: state, keymap, context.
  zwp_virtual_keyboard_v1* keyboard_;
  std::unique_ptr<xkb_context, ContextDeleter> context_;
  std::unique_ptr<xkb_keymap, KeymapDeleter> keymap_;
  std::unique_ptr<xkb_state, StateDeleter> state_;
};

// getline keeps empty pieces between separators, a trailing separator adds nothing, and an empty
// text gives no parts: "ctrl++r" yields "ctrl", "" and "r".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

// Carries out one command; the text of its error, empty when it went.
std::string Run(const std::string& line, zwlr_virtual_pointer_v1* pointer, Keyboard& keyboard,
                uint32_t width, uint32_t height) {
  // Only the first word picks the command; words after its arguments are ignored.
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb == "move") {
    uint32_t x = 0;
    uint32_t y = 0;
    // The point must lie inside the layout given on the command line, since the motion carries
    // that extent for the compositor to scale by: on 1920 1080, "move 1919 1079" is the
    // bottom-right pixel and "move 1920 0" is refused.
    if (!(words >> x >> y) || x >= width || y >= height) return "move wants X Y on the layout";
    zwlr_virtual_pointer_v1_motion_absolute(pointer, Milliseconds(), x, y, width, height);
    // The frame closes the motion as one pointer event.
    zwlr_virtual_pointer_v1_frame(pointer);
    return {};
  }
  if (verb == "click" || verb == "press" || verb == "release") {
    std::string which;
    words >> which;
    // 0 stands for no button here, since each BTN_ code used is nonzero.
    const uint32_t button = which == "left"     ? BTN_LEFT
                            : which == "right"  ? BTN_RIGHT
                            : which == "middle" ? BTN_MIDDLE
                                                : 0;
    if (button == 0) return verb + " wants left, right or middle";
    std::vector<wl_pointer_button_state> states;
    // click sends both states, press only the pressed one and release only the released one, each
    // closed by its own frame.
    if (verb != "release") states.push_back(WL_POINTER_BUTTON_STATE_PRESSED);
    if (verb != "press") states.push_back(WL_POINTER_BUTTON_STATE_RELEASED);
    for (const auto state : states) {
      zwlr_virtual_pointer_v1_button(pointer, Milliseconds(), button, state);
      zwlr_virtual_pointer_v1_frame(pointer);
    }
    return {};
  }
  if (verb == "key") {
    std::string chord;
    words >> chord;
    std::vector<xkb_keycode_t> codes;
    for (const std::string& name : Split(chord, '+')) {
      const auto code = keyboard.Keycode(name);
      if (!code) return "no key " + name;
      codes.push_back(*code);
    }
    // Reached by an empty chord, such as "key" alone, since Split returns no parts for it.
    if (codes.empty()) return "key wants keys, such as ctrl+r";
    // Keys go down in the order written and come up in reverse, so for ctrl+r Control is held
    // while r is pressed and released.
    for (const xkb_keycode_t code : codes) keyboard.Send(code, true);
    std::for_each(codes.rbegin(), codes.rend(),
                  [&](xkb_keycode_t code) { keyboard.Send(code, false); });
    return {};
  }
  return "unknown command: " + line;
}

int Main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: wayland_input WIDTH HEIGHT\n";
    return 2;
  }
  // std::stoul throws on an argument that is not a number, which ends the program.
  const auto width = static_cast<uint32_t>(std::stoul(argv[1]));
  const auto height = static_cast<uint32_t>(std::stoul(argv[2]));
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::cerr << "wayland_input: no Wayland display\n";
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  // One round trip makes the compositor announce its globals and OnGlobal bind them before the
  // check below.
  wl_display_roundtrip(display);
  if (globals.seat == nullptr || globals.pointers == nullptr || globals.keyboards == nullptr) {
    std::cerr << "wayland_input: the compositor offers no seat, virtual pointer or keyboard\n";
    wl_display_disconnect(display);
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
  int code = 0;
  {
    Keyboard keyboard(globals.keyboards, globals.seat);
    if (!keyboard.Ready()) {
      std::cerr << "wayland_input: no keymap\n";
      code = 1;
    }
    // The loop ends at end of input or on the first failure; a command's error is only reported
    // and the next line is still read.
    for (std::string line; code == 0 && std::getline(std::cin, line);) {
      const std::string error = Run(line, pointer, keyboard, width, height);
      // The round trip runs even after an error, so that an answer is printed only once the
      // compositor has processed every request the command queued.
      if (wl_display_roundtrip(display) < 0) {
        std::cerr << "wayland_input: the compositor closed the connection\n";
        code = 1;
      } else {
        // std::endl flushes, so the test reads each answer as soon as it is written.
        std::cout << (error.empty() ? "ok" : "error " + error) << std::endl;
      }
    }
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  // This round trip makes the compositor handle the destroy requests before the connection closes.
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return code;
}

}  // namespace
}  // namespace morvane

int main(int argc, char** argv) { return morvane::Main(argc, argv); }
