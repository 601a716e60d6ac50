// The line timer on a Linux desktop.
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QtDesktop.h"
#include "QtRemoteChannel.h"
#include "app/StartUp.h"
#include "text/Texts.h"

namespace morvane {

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

// The Linux side of the start-up.
class QtStartUp final : public StartUpSteps {
 public:
  QtStartUp(std::vector<std::string> arguments, bool display)
      : arguments_(std::move(arguments)), display_(display) {}

  std::vector<std::string> Arguments() override { return arguments_; }
  std::string ProgramFilePath() override { return QtDesktop::ProgramFile(); }
  std::string UserSettingsFolder() override { return QtDesktop::UserSettings(); }
  port::RemoteChannel& Channel() override { return channel_; }
  void Print(const std::string& out, const std::string& err) override {
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
  }
  int ExitAfterCall(int code) override {
    // A wedged session bus may hold a thread of the call, and Qt's bus
    // thread with it, which an ordinary exit would wait for: the caller
    // has nothing else to tidy up.
    std::fflush(nullptr);
    std::_Exit(code);
  }
  port::Desktop* MakeDesktop(const std::string& title) override {
    if (!display_) {
      std::fputs(texts::commandLine::ErrorLine(texts::commandLine::NoDisplay).c_str(), stderr);
      return nullptr;
    }
    desktop_.emplace(std::move(arguments_));
    QApplication::setApplicationName(QString::fromStdString(title));
    return &*desktop_;
  }
  FailureShown StartFailureShown() override { return FailureShown::OnStderr; }

 private:
  std::vector<std::string> arguments_;
  bool display_;
  QtRemoteChannel channel_;
  std::optional<QtDesktop> desktop_;
};

}  // namespace

}  // namespace morvane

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
  const bool display = morvane::ChooseDisplay();
  std::unique_ptr<QCoreApplication> application;
  if (display) {
    application = std::make_unique<QApplication>(qtArgumentCount, argv);
  } else {
    application = std::make_unique<QCoreApplication>(qtArgumentCount, argv);
  }
  morvane::QtStartUp steps(std::move(arguments), display);
  return morvane::StartUp(steps);
}
