// The line timer on a Linux desktop.
#include <QApplication>
#include <cstdio>
#include <exception>

#include "QtDesktop.h"
#include "app/Program.h"

namespace {

// Wayland lets no client place its own window, so the line goes through
// XWayland unless the user chose a platform. Returns false when there is
// no display to show the line on.
bool ChooseDisplay() {
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    platform = "xcb";
    qputenv("QT_QPA_PLATFORM", platform);
  }
  const bool x11 = platform.isEmpty() || platform.startsWith("xcb");
  return !x11 || !qEnvironmentVariableIsEmpty("DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!ChooseDisplay()) {
    std::fputs("Morvane: no X display; set DISPLAY (or QT_QPA_PLATFORM=offscreen to run "
               "without one)\n",
               stderr);
    return 1;
  }
  QApplication application(argc, argv);
  qtport::QtDesktop desktop;
  try {
    return RunProgram(desktop);
  } catch (const std::exception& e) {
    // Only a desktop that cannot make the program's windows comes here.
    std::fprintf(stderr, "Morvane: %s\n", e.what());
    return 1;
  }
}
