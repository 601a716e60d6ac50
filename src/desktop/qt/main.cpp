// The line timer on a Linux desktop. The program itself holds no Qt: a
// command line for a running copy is answered without loading a toolkit,
// and only a line that starts loads the Qt module (QtLine).
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LinuxProcess.h"
#include "QtLine.h"
#include "RemoteCall.h"
#include "app/StartUp.h"
#include "text/Texts.h"

namespace morvane {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Wayland lets no client place its own window, so the line goes through
// XWayland unless the user chose a platform. Returns false when there is
// no display to show the line on.
bool ChooseDisplay() {
  std::string platform = Set("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
  if (platform.empty() && Set("WAYLAND_DISPLAY")) {
    platform = "xcb";
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  }
  const bool x11 = platform.empty() || platform.starts_with("xcb");
  return !x11 || Set("DISPLAY");
}

// Calls go out without Qt; the line serves on the Qt module's channel.
class LinuxChannel final : public port::RemoteChannel {
 public:
  explicit LinuxChannel(const std::unique_ptr<QtLine>& line) : line_(line) {}

  std::unique_ptr<port::RemoteService> Serve(const std::string& address,
                                             port::RemoteEvents& events) override {
    return line_ ? line_->Channel().Serve(address, events) : nullptr;
  }
  port::RemoteAnswer Send(const std::string& address, const std::string& message,
                          int64_t deadlineMSecs) override {
    return remotecall::Send(address, message, deadlineMSecs);
  }
  port::Delivery Follow(const std::string& address, const std::string& message,
                        int64_t deadlineMSecs,
                        const std::function<bool(const std::string&)>& received) override {
    return remotecall::Follow(address, message, deadlineMSecs, received);
  }
  std::vector<std::string> ServedAddresses(int64_t deadlineMSecs) override {
    return remotecall::ServedAddresses(deadlineMSecs);
  }
  int64_t NowMSecs() override { return remotecall::NowMSecs(); }

 private:
  const std::unique_ptr<QtLine>& line_;
};

// The module lies beside the real program, in the build folder as when
// installed; the program has no library search path of its own.
void* LoadQtLineModule() {
  const std::string program = linuxprocess::ProgramFile();
  const std::string module = program.substr(0, program.rfind('/') + 1) + QtLineModule;
  return dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
}

// The Linux side of the start-up.
class QtStartUp final : public StartUpSteps {
 public:
  QtStartUp(int& argc, char** argv, std::vector<std::string> arguments, bool display)
      : argc_(argc), argv_(argv), arguments_(std::move(arguments)), display_(display) {}

  std::vector<std::string> Arguments() override { return arguments_; }
  std::string ProgramFilePath() override { return linuxprocess::ProgramFile(); }
  std::string UserSettingsFolder() override { return linuxprocess::UserSettings(); }
  port::RemoteChannel& Channel() override { return channel_; }
  bool Print(const std::string& out, const std::string& err) override {
    const bool written = std::fputs(out.c_str(), stdout) != EOF && std::fflush(stdout) == 0;
    std::fputs(err.c_str(), stderr);
    return written;
  }
  int ExitAfterCall(int code) override {
    // The caller has nothing else to tidy up, and exits at once.
    std::fflush(nullptr);
    std::_Exit(code);
  }
  port::Desktop* MakeDesktop(const std::string& title) override {
    using namespace texts::commandLine;
    if (!display_) {
      std::fputs(ErrorLine(NoDisplay).c_str(), stderr);
      return nullptr;
    }
    void* module = LoadQtLineModule();
    const auto make =
        module != nullptr ? reinterpret_cast<MakeQtLine>(dlsym(module, MakeQtLineSymbol)) : nullptr;
    if (make == nullptr) {
      std::fputs(ErrorLine(NoLineModule(dlerror())).c_str(), stderr);
      return nullptr;
    }
    line_.reset(make(argc_, argv_, std::move(arguments_), title));
    return &line_->Desktop();
  }
  FailureShown StartFailureShown() override { return FailureShown::OnStderr; }

 private:
  int& argc_;
  char** argv_;
  std::vector<std::string> arguments_;
  bool display_;
  std::unique_ptr<QtLine> line_;
  LinuxChannel channel_{line_};
};

}  // namespace

}  // namespace morvane

int main(int argc, char* argv[]) {
  // Qt would take options of its own (-style, -display, ...) out of the
  // command line; the program's first argument is the first one typed.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(morvane::linuxprocess::ArgumentText(argv[i]));
  int qtArgumentCount = 1;
  // A command to a running copy needs no display: a script or a status bar
  // may call it from anywhere in the user's session.
  const bool display = morvane::ChooseDisplay();
  morvane::QtStartUp steps(qtArgumentCount, argv, std::move(arguments), display);
  return morvane::StartUp(steps);
}
