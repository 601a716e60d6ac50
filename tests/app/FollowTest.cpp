// A process that follows a running line ("--status --follow") on the
// scripted desktop: the lines it hears for a running, ahead, stopped and
// endless line and at each command, how it ends, and that nobody following
// costs the line nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/RemoteControl.h"
#include "line/StatusStream.h"

namespace morvane {

namespace {

class FollowTest : public ProgramTest {
 protected:
  [[nodiscard]] std::string Address() const {
    return IdentifyTimer(desktop.programFilePath, std::nullopt, {}).address;
  }
  // Follows the running line while during runs; heard collects each line.
  CommandLineCall Follow(const std::vector<std::string>& arguments,
                         const std::function<void()>& during = {}) {
    desktop.remote.whileFollowing = during;
    return CallRunningCopy(arguments, desktop.remote, Address(), [this](const std::string& line) {
      heard.push_back(line);
      return heard.size() < readerLeavesAfter;
    });
  }
  // A command typed while someone follows.
  CommandLineCall Call(const std::vector<std::string>& arguments) {
    return CallRunningCopy(arguments, desktop.remote, Address());
  }
  // A second of the time left begins, as the stream's timer waits for.
  void NextSecond(ScriptedDesktop& d) {
    d.Advance(d.StreamTimer().Interval());
    d.StreamTimer().Fire();
  }

  std::vector<std::string> heard;
  // The status bar that reads the lines goes once it has read this many.
  std::size_t readerLeavesAfter = SIZE_MAX;
};

TEST_F(FollowTest, ARunningLineIsHeardAtOnceThenEachSecondAndAtEachCommand) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"}});
  Run([&](ScriptedDesktop& d) {
    d.Advance(400);  // 10:15:00.400: 44:59.6 left, shown as 45:00
    const CommandLineCall call = Follow({"--status", "--follow"}, [&] {
      EXPECT_TRUE(d.StreamTimer().Armed());
      EXPECT_EQ(d.StreamTimer().Interval(), 600 + StreamLatenessMSecs)
          << "the next second, unless a tick shows it first";
      // A tick within the second changes no text: nothing to hear, and the
      // timer's wake-up stands.
      const int arms = d.StreamTimer().ArmCount();
      d.Advance(300);
      d.FireTimer();
      EXPECT_EQ(d.StreamTimer().ArmCount(), arms);
      // The first tick of the next second shows it, and the timer waits on.
      d.Advance(400);  // 10:15:01.100
      d.FireTimer();
      EXPECT_EQ(d.StreamTimer().Interval(), 900 + StreamLatenessMSecs);
      // No tick comes: the timer shows the second, that much late.
      NextSecond(d);  // 10:15:02.500
      EXPECT_EQ(d.StreamTimer().Interval(), 500 + StreamLatenessMSecs);
      d.Advance(500);
      EXPECT_EQ(Call({"--restart"}).exitCode, RemoteDone);  // 10:15:03
      EXPECT_EQ(Call({"--period", "90"}).exitCode, RemoteDone);
      EXPECT_EQ(Call({"--endless", "off"}).exitCode, RemoteDone);
      EXPECT_EQ(Call({"--endless", "off"}).exitCode, RemoteDone) << "no change, nothing heard";
      EXPECT_EQ(Call({"--status"}).exitCode, RemoteDone);
      EXPECT_EQ(Call({"--endless", "on"}).exitCode, RemoteDone);
      EXPECT_EQ(Call({"--quit"}).exitCode, RemoteDone);
    });
    EXPECT_EQ(call.exitCode, RemoteDone) << call.err;
    EXPECT_EQ(call.out + call.err, "");
  });
  const std::vector<std::string> expected = {
      "残り 45:00（11:00 終了）完了 0 回\n",
      "残り 44:59（11:00 終了）完了 0 回\n",
      "残り 44:58（11:00 終了）完了 0 回\n",
      "残り 1:00:00（11:15 終了）完了 0 回\n",  // --restart
      "残り 1:30（10:16 終了）完了 0 回\n",     // --period 90
      "残り 1:30（10:16 終了）\n",              // --endless off
      "残り 1:30（10:16 終了）完了 0 回\n",     // --endless on
  };
  EXPECT_EQ(heard, expected);
}

TEST_F(FollowTest, EachPhaseOfTheLineHasItsLinesAndJsonAlike) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    std::vector<std::string> words;
    // At once, a second later by the stream's timer, and half a second
    // after that by the tick that finds the next second begun.
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"ahead: counts down to the start",
       {{"Start", "2026/12/15 10:20:00"}, {"Timer", "600"}, {"EndlessTrue", "0"}},
       {"--status", "--follow"},
       {"開始まで 5:00（10:20 開始、10:30 終了）\n", "開始まで 4:59（10:20 開始、10:30 終了）\n",
        "開始まで 4:58（10:20 開始、10:30 終了）\n"}},
      {"stopped: one line, nothing after it",
       {{"Start", "2026/12/15 10:00:00"}, {"Timer", "0"}},
       {"--status", "--follow"},
       {"停止中（期間 0 秒）\n"}},
      {"json, either order",
       {{"Start", "2026/12/15 10:00:00"}, {"Timer", "1800"}},
       {"--status", "--follow", "--json"},
       {R"({"name": "Morvane", "text": "15:00", "tooltip": "残り 15:00（10:30 終了）完了 0 回", "percentage": 50, )"
        R"("class": "running", "count": 0, "start": "2026/12/15 10:00:00", )"
        R"("end": "2026/12/15 10:30:00", "period": 1800})"
        "\n",
        R"({"name": "Morvane", "text": "14:59", "tooltip": "残り 14:59（10:30 終了）完了 0 回", "percentage": 50, )"
        R"("class": "running", "count": 0, "start": "2026/12/15 10:00:00", )"
        R"("end": "2026/12/15 10:30:00", "period": 1800})"
        "\n",
        R"({"name": "Morvane", "text": "14:58", "tooltip": "残り 14:58（10:30 終了）完了 0 回", "percentage": 50, )"
        R"("class": "running", "count": 0, "start": "2026/12/15 10:00:00", )"
        R"("end": "2026/12/15 10:30:00", "period": 1800})"
        "\n"}},
  };
  for (const Case& c : cases) {
    heard.clear();
    desktop.SetNow(At("2026/12/15 10:15:00"));
    WriteSettings(c.settings);
    Run([&](ScriptedDesktop& d) {
      const CommandLineCall call = Follow(c.words, [&] {
        NextSecond(d);
        d.Advance(500);
        d.FireTimer();
        d.CloseFromOutside();
      });
      EXPECT_EQ(call.exitCode, RemoteDone) << c.name << ": " << call.err;
    });
    EXPECT_EQ(heard, c.lines) << c.name;
  }
  // --json first is the same request.
  heard.clear();
  desktop.SetNow(At("2026/12/15 10:15:00"));
  WriteSettings(cases[2].settings);
  Run([&](ScriptedDesktop& d) {
    (void)Follow({"--status", "--json", "--follow"}, [&] { d.CloseFromOutside(); });
  });
  ASSERT_EQ(heard.size(), 1U);
  EXPECT_EQ(heard[0], cases[2].lines[0]);
}

TEST_F(FollowTest, AnEndlessLineIsHeardAtOnceAsEachPeriodBeginsAndAPeriodThatEndsEndsTheFollower) {
  WriteSettings({{"Start", "2026/12/15 10:14:58"}, {"Timer", "3"}});
  Run([&](ScriptedDesktop& d) {
    const CommandLineCall call = Follow({"--status", "--follow"}, [&] {
      // The tick that finds the period over starts the next, and counts it.
      d.Advance(1000);  // 10:15:01
      d.FireTimer();
      EXPECT_EQ(Call({"--endless", "off"}).exitCode, RemoteDone);
      d.Advance(3000);  // past 10:15:04, the end, with no end message
      d.FireTimer();
      EXPECT_TRUE(d.Line().Closed());
    });
    EXPECT_EQ(call.exitCode, RemoteDone) << call.err;
  });
  const std::vector<std::string> expected = {
      "残り 0:01（10:15 終了）完了 0 回\n",
      "残り 0:03（10:15 終了）完了 1 回\n",  // the next period, at once
      "残り 0:03（10:15 終了）\n",           // --endless off
      "残り 0:00（10:15 終了）\n",           // how the line ended, before the end
  };
  EXPECT_EQ(heard, expected);
}

TEST_F(FollowTest, NobodyFollowingArmsNoTimerAndAFollowerThatHungUpIsDropped) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"}});
  Run([&](ScriptedDesktop& d) {
    EXPECT_FALSE(d.StreamTimer().Armed());
    const int armed = d.ArmedTimers();
    // The follower hears the line at once and hangs up.
    const CommandLineCall call = Follow({"--status", "--follow"});
    EXPECT_EQ(call.exitCode, 1);
    EXPECT_NE(call.err.find("went away without ending the line"), std::string::npos) << call.err;
    EXPECT_EQ(heard.size(), 1U);
    EXPECT_TRUE(d.StreamTimer().Armed());
    // The next second finds it gone: the line lets go of it and its timer.
    NextSecond(d);
    EXPECT_FALSE(d.StreamTimer().Armed());
    EXPECT_EQ(d.ArmedTimers(), armed);
    const int readings = d.clockReadings;
    d.Advance(1000);
    d.FireTimer();
    d.StreamTimer().Fire();  // a refresh queued before it went
    EXPECT_EQ(d.clockReadings, readings + 1) << "only the tick read the clock";
    EXPECT_FALSE(d.StreamTimer().Armed());
    EXPECT_EQ(heard.size(), 1U);
  });
}

TEST_F(FollowTest, AFollowerWhoseReaderHasGoneStopsFollowing) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"}});
  Run([&](ScriptedDesktop& d) {
    readerLeavesAfter = 2;
    const CommandLineCall call = Follow({"--status", "--follow"}, [&] {
      NextSecond(d);  // the second line finds nobody reading it
      NextSecond(d);
    });
    EXPECT_EQ(call.exitCode, 1);
    EXPECT_EQ(call.err, "") << "nobody reads what it would say";
    EXPECT_EQ(heard.size(), 2U) << "it went on after its reader had gone";
    EXPECT_FALSE(d.StreamTimer().Armed()) << "the line still feeds it";
  });
}

TEST_F(FollowTest, FollowingNeedsARunningCopyAndTheStatus) {
  struct Case {
    std::vector<std::string> words;
    int exitCode;
    const char* err;
  };
  const Case cases[] = {
      {{"--status", "--follow"}, RemoteNoRunningCopy, "no running copy"},
      {{"--follow"}, RemoteBadArguments, "'--follow' goes with '--status'\n"},
      {{"--follow", "--json"}, RemoteBadArguments, "'--json' goes with '--status'\n"},
      {{"--restart", "--follow"}, RemoteBadArguments, "'--follow' goes with '--status' only"},
  };
  for (const Case& c : cases) {
    const CommandLineCall call = Follow(c.words);
    EXPECT_EQ(call.exitCode, c.exitCode) << c.words.back();
    EXPECT_NE(call.err.find(c.err), std::string::npos) << call.err;
    EXPECT_FALSE(call.atStart) << c.words.back();
  }
  EXPECT_TRUE(heard.empty());
}

}  // namespace

}  // namespace morvane
