// The one start-up of both main()s: what a command line comes to, in which
// order the steps run, and that no desktop is made for a call a running
// copy answered.
#include <filesystem>
#include <map>
#include <stdexcept>

#include "ProgramFixture.h"
#include "app/StartUp.h"
#include "app/TimerList.h"
#include "line/RemoteCommand.h"

namespace morvane {

namespace {

// The steps of a main() on the scripted desktop; each notes itself in
// steps, the call to a running copy too.
class ScriptedStartUp final : public StartUpSteps, port::RemoteChannel {
 public:
  // Holds references to the test's desktop and channel; both must outlive the object.
  ScriptedStartUp(ScriptedDesktop& desktop, ScriptedRemoteChannel& remote,
                  std::vector<std::string> arguments)
      : desktop_(desktop), remote_(remote), arguments_(std::move(arguments)) {}

  std::vector<std::string> Arguments() override { return arguments_; }
  std::string ProgramFilePath() override { return desktop_.programFilePath; }
  std::string UserSettingsFolder() override { return desktop_.userSettingsFolder; }
  port::RemoteChannel& Channel() override { return *this; }
  bool Print(const std::string& out, const std::string& err) override {
    steps.push_back("print [" + out + "] [" + err + "]");
    return true;
  }
  // Returns 100 + code, so a test can tell from StartUp's result that the process ended after a
  // call (100 for exit 0, 103 for exit 3) and not after running a line.
  int ExitAfterCall(int code) override {
    steps.push_back("exit " + std::to_string(code));
    return 100 + code;
  }
  port::Desktop* MakeDesktop(const std::string& title) override {
    steps.push_back("desktop " + title);
    // Setting desktopMade to false makes MakeDesktop return null, which is how a platform without
    // a desktop is represented.
    return desktopMade ? &desktop_ : nullptr;
  }
  FailureShown StartFailureShown() override { return shown; }

  std::vector<std::string> steps;
  bool desktopMade = true;
  FailureShown shown = FailureShown::InErrorBox;

 private:
  // Serve is passed through without being logged. Only list, call and follow appear in steps, so
  // the recorded steps show just the contacts with other copies.
  std::unique_ptr<port::RemoteService> Serve(const std::string& address,
                                             port::RemoteEvents& events) override {
    return remote_.Serve(address, events);
  }
  std::vector<std::string> ServedAddresses(int64_t deadlineMSecs) override {
    steps.emplace_back("list");
    return remote_.ServedAddresses(deadlineMSecs);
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
  // Throws so that StartUp's path for a failure to start is taken once the desktop exists.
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
  // Each returned value is 100 plus the exit code. The unknown word is printed with the usage and
  // never sent, so there is no "call" step.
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
    // When a copy should run, StartUp is called inside the fixture's Run so the live copy answers.
    // Otherwise the fixture's program is destroyed first.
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
  // The fixture's program is not running, so the call finds no copy and prints nothing. The
  // desktop is then made, and the line that starts applies the period of 90.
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
  // Without a desktop StartUp returns 1, and the empty settings file shows that nothing was saved.
  ScriptedStartUp steps(desktop, desktop.remote, {});
  steps.desktopMade = false;
  EXPECT_EQ(StartUp(steps), 1);
  EXPECT_EQ(steps.steps, (std::vector<std::string>{"print [] []", "desktop Morvane"}));
  EXPECT_EQ(ReadFileBytes(IniPath()), "");
}

TEST_F(StartUpTest, ADesktopThatCannotMakeTheLineSaysSoWhereItsUserSees) {
  // The error is shown either in an error box titled with the program name, with the text ending
  // in a period, or as a stderr line prefixed with "Morvane: ".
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

// A command line typed beside the running lines: what it printed and
// returned.
struct Typed {
  std::string printed;
  int returned = -1;
};
// Runs one StartUp on a throwaway desktop that shares the channel, and keeps the last print step
// and the return value.
Typed Type(const std::string& programFilePath, ScriptedRemoteChannel& remote,
           std::vector<std::string> arguments) {
  ScriptedDesktop caller;
  caller.programFilePath = programFilePath;
  ScriptedStartUp steps(caller, remote, std::move(arguments));
  Typed typed;
  typed.returned = StartUp(steps);
  for (const std::string& step : steps.steps) {
    if (step.starts_with("print ")) typed.printed = step;
  }
  return typed;
}

TEST_F(StartUpTest, NamedTimersRunBesideTheProgramsOwnEachWithItsTitleFileAndAddress) {
  const auto type = [this](std::vector<std::string> arguments) {
    return Type(desktop.programFilePath, desktop.remote, std::move(arguments));
  };
  ScriptedDesktop tea;
  tea.programFilePath = desktop.programFilePath;
  tea.SetNow(At("2026/12/15 10:15:00"));
  tea.arguments = {"--name", "tea", "180"};
  // The tea timer's StartUp runs inside the fixture's Run, so two lines run side by side and tea's
  // script can type commands at both.
  ScriptedStartUp teaSteps(tea, desktop.remote, tea.arguments);
  tea.script = [&](ScriptedDesktop& t) {
    EXPECT_EQ(t.lineTitle, "tea");
    t.PressShortcut('V');  // a box bears the name
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_EQ(t.messages[0].title, "tea");
    ASSERT_NE(t.Tray(), nullptr);
    EXPECT_TRUE(t.Tray()->ToolTip().starts_with("tea: ")) << t.Tray()->ToolTip();
    ASSERT_NE(desktop.Tray(), nullptr);
    EXPECT_FALSE(desktop.Tray()->ToolTip().starts_with("Morvane")) << desktop.Tray()->ToolTip();

    // Each is reached by its own name; the program's own without one.
    EXPECT_NE(type({"--name", "tea", "--status", "--json"}).printed.find(R"("period": 180})"),
              std::string::npos);
    EXPECT_NE(type({"--status", "--json"}).printed.find(R"("period": 3600})"), std::string::npos);
    // 100 means exit 0 after a call. For coffee, 103 is exit 3, no running copy.
    EXPECT_EQ(type({"--name", "tea", "--period", "90"}).returned, 100);
    EXPECT_EQ(type({"--name", "coffee", "--status"}).returned, 103) << "no coffee timer runs";

    const Typed list = type({"--list"});
    EXPECT_EQ(list.returned, 100);
    // The list shows one status line per timer, prefixed by its name. Tea, set to 90 seconds at
    // 10:15:00, ends at 10:16:30, shown as 10:16.
    EXPECT_EQ(list.printed,
              "print [Morvane: 残り 45:00（11:00 終了）完了 0 回\ntea: 残り 1:30（10:16 終了）完了 "
              "0 回\n] []");
    const Typed json = type({"--list", "--json"});
    EXPECT_TRUE(json.printed.starts_with(R"(print [[{"name": "Morvane", "text": "45:00", )"))
        << json.printed;
    EXPECT_NE(json.printed.find(R"(}, {"name": "tea", "text": "1:30", )"), std::string::npos)
        << json.printed;
    EXPECT_TRUE(json.printed.ends_with("period\": 90}]\n] []")) << json.printed;
    t.PressShortcut('X');
  };
  Run([&](ScriptedDesktop&) { EXPECT_EQ(StartUp(teaSteps), 0); });

  // "180" is a positional period, so tea's own start asks no copy.
  EXPECT_EQ(teaSteps.steps, (std::vector<std::string>{"print [] []", "desktop tea"}))
      << "a period of old asks no running copy";
  // Tea keeps its own file with its own section. The Timer=90 there comes from the --period 90
  // typed above.
  const std::string teaFile = ReadFileBytes(dir.File("tea.ini"));
  EXPECT_TRUE(teaFile.starts_with("[tea]")) << teaFile;
  EXPECT_NE(teaFile.find("Timer=90"), std::string::npos) << teaFile;
  EXPECT_EQ(Stored("Timer"), "3600") << "the program's own file keeps its period";
}

TEST_F(StartUpTest, ANameThatCannotBeStartsNothingAndReachesNoCopy) {
  const std::string usage = std::string(texts::commandLine::Usage) + "\n";
  // Bad --name uses: the name is missing, a path, 33 characters when the limit is 32, or --name
  // not given first. Each is refused with exit 2 (so 102) before any call.
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"--name"}, "Morvane: '--name' needs a name\n" + usage},
      {{"--name", "../x", "180"},
       "Morvane: '--name ../x': a name is 1 to 32 letters, digits, '-' or '_'\n" + usage},
      {{"--name", std::string(33, 'a'), "--status"},
       "Morvane: '--name " + std::string(33, 'a') +
           "': a name is 1 to 32 letters, digits, '-' or '_'\n" + usage},
      {{"--status", "--name", "tea"}, "Morvane: '--name NAME' comes first\n" + usage},
  };
  for (const auto& c : cases) {
    ScriptedStartUp steps(desktop, desktop.remote, c.arguments);
    EXPECT_EQ(StartUp(steps), 102) << c.arguments[0];
    EXPECT_EQ(steps.steps, (std::vector<std::string>{"print [] [" + c.err + "]", "exit 2"}));
  }
  // The settings directory is empty, so a refused name created no file.
  EXPECT_EQ(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator())
      << "no settings file";
}

TEST_F(StartUpTest, AListOfNoRunningTimerIsEmptyAndAListTakesNoOtherWords) {
  // With nothing running, --list prints nothing, and with --json it prints an empty array. It
  // still exits 0.
  program.reset();
  const std::string usage = std::string(texts::commandLine::Usage) + "\n";
  const std::string refused = std::string("print [] [Morvane: ") +
                              texts::commandLine::ListTakesJsonOnly + "\n" + usage + "]";
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> steps;
  } cases[] = {
      {{"--list"}, {"list", "print [] []", "exit 0"}},
      {{"--json", "--list"}, {"list", "print [[]\n] []", "exit 0"}},
      {{"--name", "tea", "--list"}, {refused, "exit 2"}},
      {{"--list", "--status"}, {refused, "exit 2"}},
      {{"--list", "--list"}, {refused, "exit 2"}},
      {{"--list", "--json", "--json"}, {refused, "exit 2"}},
  };
  for (const auto& c : cases) {
    ScriptedStartUp steps(desktop, desktop.remote, c.arguments);
    (void)StartUp(steps);
    EXPECT_EQ(steps.steps, c.steps) << c.arguments[0] << " " << c.arguments.size();
  }
}

// Timers on the list's way: one that takes all the time it is given, one that
// answers what is no status, one that refuses, and one that answers.
class ListedPeers final : public port::RemoteChannel {
 public:
  std::unique_ptr<port::RemoteService> Serve(const std::string&, port::RemoteEvents&) override {
    return nullptr;
  }
  std::vector<std::string> ServedAddresses(int64_t) override {
    // Six addresses, so each one's first share is a sixth of the call budget.
    return {"hangs", "junk", "refuses", "tea", "odd", "late"};
  }
  port::RemoteAnswer Send(const std::string& address, const std::string&,
                          int64_t deadlineMSecs) override {
    // Records the time each timer was given: its deadline minus the current time.
    given[address] = deadlineMSecs - now;
    if (address == "hangs" || address == "late") {
      // These two use up their whole deadline by moving the clock to it, and then do not answer.
      now = deadlineMSecs;
      return {port::Delivery::NoAnswer, {}};
    }
    if (address == "junk") return {port::Delivery::Answered, EncodeReply({0, "{\"name\": 1}"})};
    if (address == "refuses") return {port::Delivery::Answered, EncodeReply({1, "too late"})};
    if (address == "odd") {
      // A renamed copy's name may hold what JSON escapes.
      return {port::Delivery::Answered, EncodeReply({0, StatusJson("my\"odd\\u", {})})};
    }
    return {port::Delivery::Answered,
            EncodeReply({0, StatusJson("tea", {.now = now,
                                               .start = static_cast<long double>(now),
                                               .period = 60'000})})};
  }
  port::Delivery Follow(const std::string&, const std::string&, int64_t,
                        const std::function<bool(const std::string&)>&) override {
    ADD_FAILURE() << "the list follows no timer";
    return port::Delivery::NoServer;
  }
  int64_t NowMSecs() override { return now; }

  int64_t now = 5'000'000;
  std::map<std::string, int64_t> given;
};

TEST(TimerListTest, ATimerThatDoesNotAnswerCostsOnlyItsShareAndIsLeftOut) {
  ListedPeers peers;
  // Junk (the name is not a string), the refusal (exit 1), and the two silent timers are left out.
  // The odd name is printed as it stands, and its empty status shows as stopped.
  const std::optional<CommandLineCall> list = ListRunningTimers({"--list"}, false, peers);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->exitCode, RemoteDone);
  EXPECT_EQ(list->out, "my\"odd\\u: 停止中（期間 0 秒）\ntea: 残り 1:00（00:00 終了）\n");
  EXPECT_LE(peers.now - 5'000'000, RemoteCallBudgetMSecs);
  // The hanging timer, asked first, gets exactly a sixth. Tea, asked after two replies that took
  // no time, is expected to get more than a sixth.
  EXPECT_EQ(peers.given["hangs"], RemoteCallBudgetMSecs / 6);
  EXPECT_GT(peers.given["tea"], RemoteCallBudgetMSecs / 6) << "what the first left over";
  EXPECT_EQ(peers.given.size(), 6u) << "every timer was asked";
  // Words that are not a list command return nullopt, leaving them to the rest of StartUp.
  EXPECT_EQ(ListRunningTimers({"--status"}, false, peers), std::nullopt);
  EXPECT_EQ(ListRunningTimers({"5", "--list"}, false, peers), std::nullopt)
      << "the command line of old";
}

}  // namespace

}  // namespace morvane
