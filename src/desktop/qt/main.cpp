// The line timer on a Linux desktop.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "QtDesktop.h"
#include "app/Program.h"
#include "app/ProgramTitle.h"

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
    std::fputs(
        "Morvane: no X display; set DISPLAY (or QT_QPA_PLATFORM=offscreen to run "
        "without one)\n",
        stderr);
    return 1;
  }
  // Qt would take options of its own (-style, -display, ...) out of the
  // command line; the program's first argument is the first one typed.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(QString::fromLocal8Bit(argv[i]).toStdString());
  }
  int qtArgumentCount = 1;
  QApplication application(qtArgumentCount, argv);
  qtport::QtDesktop desktop(std::move(arguments));
  // One name everywhere: the taskbar, the window class and the boxes' title
  // follow the program file, also when it was started through a link.
  const std::string title = ProgramTitle(desktop.ProgramFilePath());
  QApplication::setApplicationName(QString::fromStdString(title));
  try {
    return RunProgram(desktop, title);
  } catch (const std::exception& e) {
    // Only a desktop that cannot make the program's windows comes here.
    std::fprintf(stderr, "Morvane: %s\n", e.what());
    return 1;
  }
}
