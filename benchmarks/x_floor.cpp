// The least an X client can do to show the line, as the floor the program is
// measured against: a window that the server fills with its background
// pixel, a timerfd at the line's tick interval, and one ConfigureWindow and a
// flush when the rounded length changes. No toolkit, no event loop.
//
//   x_floor LEFT TOP EXTENT THICKNESS INTERVAL_MS PERIOD_MS
#include <sys/timerfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double MonotonicMSecs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A 32-bit property; type 0 gives it the type of its own name.
void SetProperty(xcb_connection_t* c, xcb_window_t window, const char* name, xcb_atom_t type,
                 const uint32_t* values, uint32_t count) {
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  if (!atom) return;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom->atom, type ? type : atom->atom, 32,
                      count, values);
  std::free(atom);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 7) return 2;
  const int left = std::atoi(argv[1]);
  const int top = std::atoi(argv[2]);
  const int extent = std::atoi(argv[3]);
  const int thickness = std::atoi(argv[4]);
  const long interval = std::max(1L, std::atol(argv[5]));
  const double period = std::atof(argv[6]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) || period <= 0) return 1;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_alloc_color_reply_t* red =
      xcb_alloc_color_reply(c, xcb_alloc_color(c, screen->default_colormap, 0xffff, 0, 0), nullptr);
  const uint32_t background = red ? red->pixel : screen->white_pixel;
  std::free(red);
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<int16_t>(left),
                    static_cast<int16_t>(top), static_cast<uint16_t>(extent),
                    static_cast<uint16_t>(thickness), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL, &background);
  const char title[] = "x_floor";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      std::strlen(title), title);
  // Frameless as the line is, so the window manager handles both alike; the
  // process id lets the benchmark find the window.
  const uint32_t noDecorations[] = {2, 0, 0, 0, 0};  // decorations given: none
  const auto pid = static_cast<uint32_t>(getpid());
  SetProperty(c, window, "_MOTIF_WM_HINTS", 0, noDecorations, 5);
  SetProperty(c, window, "_NET_WM_PID", XCB_ATOM_CARDINAL, &pid, 1);
  xcb_map_window(c, window);
  xcb_flush(c);

  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  const timespec every{interval / 1000, interval % 1000 * 1'000'000};
  const itimerspec ticks{every, every};
  timerfd_settime(timer, 0, &ticks, nullptr);
  const double began = MonotonicMSecs();
  int placed = extent;
  uint64_t expirations = 0;
  while (read(timer, &expirations, sizeof expirations) == sizeof expirations) {
    const double left_over = 1.0 - std::fmod(MonotonicMSecs() - began, period) / period;
    const int length = std::max(1, static_cast<int>(std::lround(extent * left_over)));
    if (length == placed) continue;
    placed = length;
    const uint32_t geometry[] = {static_cast<uint32_t>(left), static_cast<uint32_t>(top),
                                 static_cast<uint32_t>(length), static_cast<uint32_t>(thickness)};
    xcb_configure_window(c, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         geometry);
    xcb_flush(c);
    // Nothing is selected, but an error would queue up unread.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) std::free(event);
    if (xcb_connection_has_error(c)) return 1;
  }
  return 1;
}
