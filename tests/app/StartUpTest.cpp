// The one start-up of both main()s: what a command line comes to, in which
// order the steps run, and that no desktop is made for a call a running
// copy answered.
#include <stdexcept>

#include "ProgramFixture.h"
#include "app/StartUp.h"

namespace morvane {

namespace {

// The steps of a main() on the scripted desktop; each notes itself in
// steps, the call to a running copy too.
class ScriptedStartUp final : public StartUpSteps, port::RemoteChannel {
 public:
  ScriptedStartUp(ScriptedDesktop& desktop, ScriptedRemoteChannel& remote,
                  std::vector<std::string> arguments)
      : desktop_(desktop), remote_(remote), arguments_(std::move(arguments)) {}

  std::vector<std::string> Arguments() override { return arguments_; }
  std::string ProgramFilePath() override { return desktop_.programFilePath; }
  std::string UserSettingsFolder() override { return desktop_.userSettingsFolder; }
  port::RemoteChannel& Channel() override { return *this; }
  void Print(const std::string& out, const std::string& err) override {
    steps.push_back("print [" + out + "] [" + err + "]");
  }
  int ExitAfterCall(int code) override {
    steps.push_back("exit " + std::to_string(code));
    return 100 + code;
  }
  port::Desktop* MakeDesktop(const std::string& title) override {
    steps.push_back("desktop " + title);
    return desktopMade ? &desktop_ : nullptr;
  }
  FailureShown StartFailureShown() override { return shown; }

  std::vector<std::string> steps;
  bool desktopMade = true;
  FailureShown shown = FailureShown::InErrorBox;

 private:
  std::unique_ptr<port::RemoteService> Serve(const std::string& address,
                                             port::RemoteEvents& events) override {
    return remote_.Serve(address, events);
  }
  port::RemoteAnswer Send(const std::string& address, const std::string& message,
                          int64_t deadlineMSecs) override {
    steps.emplace_back("call");
    return remote_.Send(address, message, deadlineMSecs);
  }
  port::Delivery Follow(const std::string& address, const std::string& message,
                        int64_t deadlineMSecs,
                        const std::function<bool(const std::string&)>& received) override {
    steps.emplace_back("follow");
    return remote_.Follow(address, message, deadlineMSecs, received);
  }
  int64_t NowMSecs() override { return remote_.NowMSecs(); }

  ScriptedDesktop& desktop_;
  ScriptedRemoteChannel& remote_;
  std::vector<std::string> arguments_;
};

// A desktop that cannot make the line's window.
class WindowlessDesktop final : public ScriptedDesktop {
  std::unique_ptr<port::LineWindow> CreateLineWindow(port::LineWindowEvents&,
                                                     const std::string&) override {
    throw std::runtime_error("no window for the line");
  }
};

using StartUpTest = ProgramTest;

TEST_F(StartUpTest, ACallThatEndsTheProcessMakesNoDesktop) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool copyRuns;
    std::vector<std::string> steps;
    int returned;
  };
  const Case cases[] = {
      {"a status the running copy answers",
       {"--status"},
       true,
       {"call", "print [残り 45:00（11:00 終了）完了 0 回\n] []", "exit 0"},
       100},
      {"a status with no copy running",
       {"--status"},
       false,
       {"call", "print [] [Morvane: no running copy\n]", "exit 3"},
       103},
      {"a command the running copy takes",
       {"--period", "90"},
       true,
       {"call", "print [] []", "exit 0"},
       100},
      {"words that make no command, sent nowhere",
       {"--frobnicate"},
       false,
       {"print [] [Morvane: unknown argument '--frobnicate'\n" +
            std::string(texts::commandLine::Usage) + "\n]",
        "exit 2"},
       102},
  };
  for (const Case& c : cases) {
    ScriptedDesktop caller;
    caller.programFilePath = desktop.programFilePath;
    ScriptedStartUp steps(caller, desktop.remote, c.arguments);
    int returned = -1;
    if (c.copyRuns) {
      Run([&](ScriptedDesktop&) { returned = StartUp(steps); });
    } else {
      program.reset();
      returned = StartUp(steps);
    }
    EXPECT_EQ(steps.steps, c.steps) << c.name;
    EXPECT_EQ(returned, c.returned) << c.name;
  }
  EXPECT_EQ(Stored("Timer"), "90");  // the running copy took the period
}

TEST_F(StartUpTest, TheDesktopIsMadeOnlyOnceNoCopyTookTheCommandLine) {
  ScriptedStartUp steps(desktop, desktop.remote, {"--period", "90"});
  desktop.script = [](ScriptedDesktop& d) { EXPECT_EQ(d.Line().Bounds().width, 1920); };
  EXPECT_EQ(StartUp(steps), 0);
  EXPECT_EQ(steps.steps, (std::vector<std::string>{"call", "print [] []", "desktop Morvane"}));
  // The command that found no copy is applied to the line that started.
  EXPECT_EQ(Stored("Timer"), "90");
  EXPECT_EQ(desktop.lineTitle, "Morvane");

  // A plain command line asks nobody.
  ScriptedStartUp plain(desktop, desktop.remote, {"60"});
  desktop.script = [](ScriptedDesktop&) {};
  EXPECT_EQ(StartUp(plain), 0);
  EXPECT_EQ(plain.steps, (std::vector<std::string>{"print [] []", "desktop Morvane"}));
}

TEST_F(StartUpTest, NoDesktopToShowTheLineOnEndsWithOne) {
  ScriptedStartUp steps(desktop, desktop.remote, {});
  steps.desktopMade = false;
  EXPECT_EQ(StartUp(steps), 1);
  EXPECT_EQ(steps.steps, (std::vector<std::string>{"print [] []", "desktop Morvane"}));
  EXPECT_EQ(ReadFileBytes(IniPath()), "");
}

TEST_F(StartUpTest, ADesktopThatCannotMakeTheLineSaysSoWhereItsUserSees) {
  for (const auto shown :
       {StartUpSteps::FailureShown::InErrorBox, StartUpSteps::FailureShown::OnStderr}) {
    WindowlessDesktop windowless;
    windowless.programFilePath = dir.File("Morvane");
    ScriptedStartUp steps(windowless, windowless.remote, {});
    steps.shown = shown;
    EXPECT_EQ(StartUp(steps), 1);
    if (shown == StartUpSteps::FailureShown::InErrorBox) {
      ASSERT_EQ(windowless.errors.size(), 1u);
      EXPECT_EQ(windowless.errors[0].title, "Morvane");
      EXPECT_EQ(windowless.errors[0].text, "no window for the line.");
      EXPECT_EQ(steps.steps.back(), "desktop Morvane");
    } else {
      EXPECT_TRUE(windowless.errors.empty());
      EXPECT_EQ(steps.steps.back(), "print [] [Morvane: no window for the line\n]");
    }
  }
}

}  // namespace

}  // namespace morvane
