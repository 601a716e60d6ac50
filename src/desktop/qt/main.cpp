// The line timer on a Linux desktop.
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QtDesktop.h"
#include "QtRemoteChannel.h"
#include "app/Program.h"
#include "app/ProgramTitle.h"
#include "app/RemoteControl.h"
#include "text/Texts.h"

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
  // Qt would take options of its own (-style, -display, ...) out of the
  // command line; the program's first argument is the first one typed.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(QString::fromLocal8Bit(argv[i]).toStdString());
  }
  int qtArgumentCount = 1;
  // A command to a running copy needs no display: a script or a status bar
  // may call it from anywhere in the user's session.
  const bool display = ChooseDisplay();
  std::unique_ptr<QCoreApplication> application;
  if (display) {
    application = std::make_unique<QApplication>(qtArgumentCount, argv);
  } else {
    application = std::make_unique<QCoreApplication>(qtArgumentCount, argv);
  }
  QtRemoteChannel channel;
  CommandLineCall call = CallRunningCopy(
      arguments, channel,
      AddressOfSettings(QtDesktop::ProgramFile(), [] { return QtDesktop::UserSettings(); }));
  std::fputs(call.out.c_str(), stdout);
  std::fputs(call.err.c_str(), stderr);
  if (call.exitCode) {
    // A wedged session bus may hold a thread of the call, and Qt's bus
    // thread with it, which an ordinary exit would wait for: the caller
    // has nothing else to tidy up.
    std::fflush(nullptr);
    std::_Exit(*call.exitCode);
  }
  if (!display) {
    std::fputs(texts::commandLine::ErrorLine(texts::commandLine::NoDisplay).c_str(), stderr);
    return 1;
  }
  QtDesktop desktop(std::move(arguments));
  // One name everywhere: the taskbar, the window class and the boxes' title
  // follow the program file, also when it was started through a link.
  const std::string title = ProgramTitle(desktop.ProgramFilePath());
  QApplication::setApplicationName(QString::fromStdString(title));
  try {
    return RunProgram(desktop, channel, title, call.atStart);
  } catch (const std::exception& e) {
    // Only a desktop that cannot make the program's windows comes here.
    std::fputs(texts::commandLine::ErrorLine(e.what()).c_str(), stderr);
    return 1;
  }
}
