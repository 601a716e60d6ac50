// A running program driven by command lines of other processes, on the
// scripted desktop: each command's effect and answer, bad input, no running
// copy, and the start that applies a command.
#include "ProgramFixture.h"
#include "app/RemoteControl.h"

namespace morvane {

namespace {

// Every test starts from a settings file whose start is 10:00, with the hourly period and endless
// mode from the defaults. The scripted clock reads 10:15.
class RemoteControlTest : public ProgramTest {
 protected:
  RemoteControlTest() {
    // Start 10:00, one hour, endless; now 10:15.
    WriteSettings({{"Start", "2026/12/15 10:00:00"}});
  }
  // Four periods completed, as a long run leaves it.
  int Run(const std::function<void(ScriptedDesktop&)>& script) {
    // Sets the counter to 4 before each script, so a test can see which commands reset it and
    // which keep it.
    return ProgramTest::Run([&](ScriptedDesktop& d) {
      settings().endlessCount = 4;
      script(d);
    });
  }

  [[nodiscard]] std::string Address() const {
    // Finds the address the running copy serves from the program file path, with no name. Call
    // sends the command through the desktop's shared scripted channel to that address.
    return IdentifyTimer(desktop.programFilePath, std::nullopt, {}).address;
  }
  // A command line typed while the program runs.
  CommandLineCall Call(const std::vector<std::string>& arguments) {
    return CallRunningCopy(arguments, desktop.remote, Address());
  }
};

TEST_F(RemoteControlTest, CommandsActAsTheirMenuEntriesWithoutPrompts) {
  Run([&](ScriptedDesktop& d) {
    d.Advance(60'000);  // 10:16
    // A restart at 10:16 moves the start to now and keeps the counter. Width 1920 is the full
    // line, which shows a tick was drawn at once.
    CommandLineCall call = Call({"--restart"});
    EXPECT_EQ(call.exitCode, RemoteDone);
    EXPECT_EQ(call.out + call.err, "");
    EXPECT_EQ(settings().start, "2026/12/15 10:16:00");
    EXPECT_EQ(settings().endlessCount, 4);
    EXPECT_EQ(d.Line().Bounds().width, 1920);  // the tick ran: full length again

    d.Advance(60'000);  // 10:17
    // A new period also restarts at the current time (10:17), resets the counter to 0 and updates
    // the menu caption.
    EXPECT_EQ(Call({"--period", "90"}).exitCode, RemoteDone);
    EXPECT_EQ(settings().period, 90);
    EXPECT_EQ(settings().start, "2026/12/15 10:17:00");
    EXPECT_EQ(settings().endlessCount, 0);
    EXPECT_EQ(d.ActionByKey('T').caption, "タイマー設定 1分30秒(&T)");

    EXPECT_EQ(Call({"--endless", "off"}).exitCode, RemoteDone);
    EXPECT_FALSE(settings().endless);
    EXPECT_FALSE(d.ActionByKey('E').checked);
    EXPECT_EQ(Call({"--endless", "off"}).exitCode, RemoteDone);  // a state, not a switch
    EXPECT_FALSE(settings().endless);
    EXPECT_EQ(Call({"--endless", "on"}).exitCode, RemoteDone);
    EXPECT_TRUE(settings().endless);

    // At 10:17 the hourly preset moves the start back to the current clock hour (10:00) and sets
    // the period to 3600.
    EXPECT_EQ(Call({"--hourly"}).exitCode, RemoteDone);
    EXPECT_EQ(settings().start, "2026/12/15 10:00:00");
    EXPECT_EQ(settings().period, 3600);

    EXPECT_EQ(Call({"--end"}).exitCode, RemoteDone);
    EXPECT_TRUE(d.Line().Closed());
    // The line is gone: nobody serves its address any more.
    EXPECT_EQ(Call({"--status"}).exitCode, RemoteNoRunningCopy);
  });
  // Every command acted without opening a prompt or an error box. The stored ContinueTrue of 0
  // shows that --end saves continuation as off, while --quit in the next test leaves it on.
  EXPECT_TRUE(desktop.inputCalls.empty());
  EXPECT_TRUE(desktop.errors.empty());
  EXPECT_EQ(Stored("Timer"), "3600");
  EXPECT_EQ(Stored("ContinueTrue"), "0");
  program.reset();
  // Once the program is destroyed, its address is no longer served on the channel.
  EXPECT_FALSE(desktop.remote.Serves(Address()));
}

TEST_F(RemoteControlTest, QuitClosesAndSaves) {
  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(Call({"--period", "1800"}).exitCode, RemoteDone);
    EXPECT_EQ(Call({"--quit"}).exitCode, RemoteDone);
    EXPECT_TRUE(d.Line().Closed());
  });
  EXPECT_EQ(Stored("Timer"), "1800");
  EXPECT_EQ(Stored("ContinueTrue"), "1");  // quit leaves it on
}

TEST_F(RemoteControlTest, StatusPrintsTheTooltipOrOneJsonObject) {
  Run([&](ScriptedDesktop& d) {
    // Going from 10:15 to 10:33:37 leaves 1583 of 3600 seconds. That shows as 26:23, and 1583/3600
    // = 43.97% rounds to a percentage of 44, which counts the time remaining.
    d.Advance(18 * 60'000 + 37'000);  // 10:33:37
    CommandLineCall call = Call({"--status"});
    EXPECT_EQ(call.exitCode, RemoteDone);
    EXPECT_EQ(call.out, "残り 26:23（11:00 終了）完了 4 回\n");
    call = Call({"--status", "--json"});
    EXPECT_EQ(call.exitCode, RemoteDone);
    EXPECT_EQ(
        call.out,
        R"({"name": "Morvane", "text": "26:23", "tooltip": "残り 26:23（11:00 終了）完了 4 回", )"
        R"("percentage": 44, "class": "running", "count": 4, )"
        R"("start": "2026/12/15 10:00:00", "end": "2026/12/15 11:00:00", "period": 3600})"
        "\n");
  });
}

TEST_F(RemoteControlTest, BadArgumentsChangeNothing) {
  Run([&](ScriptedDesktop&) {
    // The bad inputs are a zero period, a non-number, two verbs, an unknown flag, an endless value
    // other than on/off, and --json on its own. Each error quotes the offending last word and then
    // prints the usage.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"--period", "0"},
                                                  {"--period", "abc"},
                                                  {"--restart", "--quit"},
                                                  {"--wat"},
                                                  {"--endless", "1"},
                                                  {"--json"}}) {
      const CommandLineCall call = Call(words);
      EXPECT_EQ(call.exitCode, RemoteBadArguments) << words.back();
      EXPECT_NE(call.err.find(words.back()), std::string::npos) << call.err;
      EXPECT_NE(call.err.find("\nusage: Morvane "), std::string::npos) << call.err;
      EXPECT_EQ(call.out, "");
    }
    EXPECT_EQ(settings().period, 3600);
    EXPECT_EQ(settings().start, "2026/12/15 10:00:00");
    EXPECT_EQ(settings().endlessCount, 4);
    EXPECT_FALSE(line().Closed());
  });
  EXPECT_EQ(Stored("Timer"), "3600");
}

TEST_F(RemoteControlTest, MalformedMessagesAreDroppedAndAnswered) {
  Run([&](ScriptedDesktop& d) {
    // Raw messages go straight to the channel rather than through Call: an argument split by a
    // newline, two verbs, 5000 bytes, and a trailing NUL (10 bytes in all). Each is still answered
    // with the bad-arguments code.
    for (const std::string& message : {std::string("--period\n0"), std::string("--quit\n--end"),
                                       std::string(5000, 'x'), std::string("--restart\0", 10)}) {
      const port::RemoteAnswer answer =
          d.remote.Send(Address(), message, d.remote.NowMSecs() + 1000);
      ASSERT_EQ(answer.delivery, port::Delivery::Answered);
      EXPECT_EQ(DecodeReply(answer.text)->exitCode, RemoteBadArguments);
    }
    EXPECT_FALSE(line().Closed());
    EXPECT_EQ(settings().period, 3600);
  });
}

TEST_F(RemoteControlTest, WithoutARunningCopy) {
  // Asking about, or ending, a line that does not run is an error.
  for (const char* word : {"--status", "--end", "--quit"}) {
    const CommandLineCall call = Call({word});
    EXPECT_EQ(call.exitCode, RemoteNoRunningCopy) << word;
    EXPECT_FALSE(call.atStart) << word;
  }
  // The others start the line and apply the command there.
  for (const char* word : {"--restart", "--hourly"}) {
    const CommandLineCall call = Call({word});
    EXPECT_FALSE(call.exitCode) << word;
    ASSERT_TRUE(call.atStart) << word;
  }
  // A copy under another name keeps control of its own: a command for
  // Morvane does not reach it.
  ScriptedDesktop other;
  // A different program file gives a different address. The --quit that the other copy sends to
  // Morvane's address therefore finds no copy, even on the shared channel.
  other.programFilePath = dir.File("Other");
  other.SetNow(At("2026/12/15 10:15:00"));
  std::optional<CommandLineCall> fromOther;
  other.script = [&](ScriptedDesktop&) {
    fromOther = CallRunningCopy({"--quit"}, other.remote, Address());
  };
  // Both share the desktop's channel as two processes would.
  Program program(other, desktop.remote, OwnTimer(other));
  program.Run();
  ASSERT_TRUE(fromOther);
  EXPECT_EQ(fromOther->exitCode, RemoteNoRunningCopy);
}

TEST_F(RemoteControlTest, ACommandThatFindsNoCopyIsAppliedAtTheStart) {
  ProgramTest::Run(
      [&](ScriptedDesktop& d) {
        EXPECT_EQ(settings().period, 90);
        EXPECT_EQ(settings().start, "2026/12/15 10:15:00");
        EXPECT_EQ(d.Line().Bounds().width, 1920);
        // and the new line serves later commands
        EXPECT_EQ(Call({"--status"}).out, "残り 1:30（10:16 終了）完了 0 回\n");
      },
      RemoteRequest{.verb = RemoteVerb::Period, .period = 90});
  EXPECT_TRUE(desktop.inputCalls.empty());
  EXPECT_EQ(Stored("Timer"), "90");
}

TEST_F(RemoteControlTest, EachWayTheChannelGoesHasItsExitCodeAndExitOneMeansNothingRan) {
  struct Case {
    const char* name;
    std::function<void(ScriptedRemoteChannel&)> before;
    int exitCode;
    const char* err;
    bool ran;
  };
  // Both failures exit with 1 and leave the period untouched. The err text tells a copy that did
  // not answer apart from a message that was never sent.
  const Case cases[] = {
      {"answered", [](ScriptedRemoteChannel&) {}, RemoteDone, "", true},
      // It wakes after its caller gave up, and drops the command.
      {"the copy stopped past the caller's deadline",
       [](ScriptedRemoteChannel& c) { c.stopped = true; }, 1, "did not answer", false},
      // A stopped bus daemon may hide a copy: no second line starts.
      {"the way to the copies hangs", [](ScriptedRemoteChannel& c) { c.unreachable = true; }, 1,
       "nothing was sent", false},
  };
  testing::internal::CaptureStderr();
  Run([&](ScriptedDesktop& d) {
    for (const Case& c : cases) {
      c.before(d.remote);
      const CommandLineCall call = Call({"--period", "90"});
      // Clears both faults after each call, so that the follow-up --period 3600 is answered and
      // restores the period for the next case.
      d.remote.unreachable = false;
      d.remote.Resume();
      EXPECT_EQ(call.exitCode, c.exitCode) << c.name;
      EXPECT_FALSE(call.atStart) << c.name;
      EXPECT_NE(call.err.find(c.err), std::string::npos) << c.name << ": " << call.err;
      EXPECT_EQ(settings().period == 90, c.ran) << c.name;
      EXPECT_EQ(Call({"--period", "3600"}).exitCode, RemoteDone) << c.name;
    }
  });
  // The stopped copy writes this line to stderr when it resumes and finds the caller's deadline
  // already past.
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Morvane: dropped a command that came after its caller had given up\n"),
            std::string::npos);
}

TEST_F(RemoteControlTest, ASecondCopyOnTheFileSaysSoAndTakesOverOnceTheFirstQuits) {
  ScriptedDesktop firstDesktop;
  firstDesktop.programFilePath = desktop.programFilePath;
  firstDesktop.SetNow(At("2026/12/15 10:15:00"));
  // The first copy is built on the same program file and channel before the fixture's copy runs.
  // It takes the address, so the fixture's copy reports another copy and the first command goes to
  // the first copy. After the first copy is destroyed, the fixture's copy takes the address over.
  auto first = std::make_unique<Program>(firstDesktop, desktop.remote, OwnTimer(firstDesktop));
  testing::internal::CaptureStderr();
  Run([&](ScriptedDesktop&) {
    EXPECT_EQ(Call({"--period", "90"}).exitCode, RemoteDone);
    EXPECT_EQ(settings().period, 3600) << "the first copy took it";
    first.reset();
    EXPECT_EQ(Call({"--period", "120"}).exitCode, RemoteDone);
    EXPECT_EQ(settings().period, 120);
  });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Morvane: another copy serves this settings file"), std::string::npos) << err;
  EXPECT_NE(err.find("Morvane: the other copy quit"), std::string::npos) << err;
}

// The prompt's answer is the user's: a command from outside waits for it.
TEST_F(RemoteControlTest, QuitWhileAPromptIsOpenIsRefusedAndThePromptsAnswerHolds) {
  // This runs while the timer prompt is open. The --quit is refused with exit 1, and afterwards
  // the prompt's answer of 1800 is still saved.
  desktop.onInput = [&] {
    const CommandLineCall call = Call({"--quit"});
    EXPECT_EQ(call.exitCode, 1);
    EXPECT_NE(call.err.find("a box is open"), std::string::npos) << call.err;
  };
  desktop.inputAnswers = {"1800"};
  Run([&](ScriptedDesktop& d) {
    // T opens the timer prompt, which triggers onInput above.
    d.PressShortcut('T');
    EXPECT_FALSE(d.Line().Closed());
  });
  EXPECT_TRUE(desktop.errors.empty());
  EXPECT_EQ(Stored("Timer"), "1800");
}

}  // namespace

}  // namespace morvane
