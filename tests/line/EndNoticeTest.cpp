// The end notice: one for each period that runs out while the line runs,
// none for a start that the launch or a command put in the past.
#include <functional>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/RemoteControl.h"

namespace morvane {

namespace {

// One moment of a run: the clock is set, then something happens.
struct Step {
  int64_t at;
  std::function<void(ScriptedDesktop&)> act;
};

void Tick(ScriptedDesktop& d) { d.FireTimer(); }
std::function<void(ScriptedDesktop&)> Key(char key) {
  return [key](ScriptedDesktop& d) { d.PressShortcut(key); };
}
// Queues a single answer for the prompt that the key opens, then presses the key.
std::function<void(ScriptedDesktop&)> Prompt(char key, const char* answer) {
  return [key, answer](ScriptedDesktop& d) {
    d.inputAnswers = {answer};
    d.PressShortcut(key);
  };
}

class EndNoticeTest : public ProgramTest {
 protected:
  // A command line typed while the line runs; it must be done.
  void Call(const std::vector<std::string>& arguments) {
    // Delivers the arguments to the running line through the desktop's remote and the address of
    // the line's own timer, the way a command line from another process reaches it.
    const CommandLineCall call =
        CallRunningCopy(arguments, desktop.remote, OwnTimer(desktop).address);
    EXPECT_EQ(call.exitCode, RemoteDone) << call.err;
  }
};

TEST_F(EndNoticeTest, OneNoticeForEachPeriodThatRunsOutWhileTheLineRuns) {
  // A pixel of the 1920-pixel line stands for 1.875 seconds of the hour.
  const struct {
    const char* name;
    const char* start;  // of the hourly period in the file; the launch is at 10:15
    const char* endless;
    std::vector<Step> steps;
    std::vector<std::string> notices;
  } cases[] = {
      {"the last fraction of a pixel",
       "2026/12/15 10:00:00",
       "1",
       {{At("2026/12/15 10:59:58", 200), Tick},
        {At("2026/12/15 10:59:59"), Tick},
        {At("2026/12/15 10:59:59", 500), Tick},
        {At("2026/12/15 10:59:59", 999), Tick}},
       {}},
      {"exactly at the end, and a tick after it",
       "2026/12/15 10:00:00",
       "1",
       {{At("2026/12/15 10:59:59", 500), Tick},
        {At("2026/12/15 11:00:00"), Tick},
        {At("2026/12/15 11:00:00", 100), Tick}},
       {"期間が終わりました（完了 1 回）"}},
      {"a sleep over three period ends",
       "2026/12/15 10:00:00",
       "1",
       {{At("2026/12/15 10:59:00"), Tick}, {At("2026/12/15 13:00:30"), Tick}},
       {"期間が終わりました（完了 3 回）"}},
      {"without endless mode, the one end",
       "2026/12/15 10:00:00",
       "0",
       {{At("2026/12/15 10:59:00"), Tick}, {At("2026/12/15 11:00:00"), Tick}},
       {"x"}},
      {"the launch catches up",
       "2026/12/15 06:20:00",
       "1",
       {{At("2026/12/15 10:15:00", 1), Tick}, {At("2026/12/15 10:20:00"), Tick}},
       {"期間が終わりました（完了 1 回）"}},
      {"Ctrl+6, then an hour's end",
       "2026/12/15 10:00:00",
       "1",
       {{At("2026/12/15 10:30:00"), Key('6')}, {At("2026/12/15 11:00:00"), Tick}},
       {"期間が終わりました（完了 179530 回）"}},
      {"Ctrl+U, long after the launch",
       "2026/12/15 10:14:30",
       "1",
       {{At("2026/12/15 11:20:00"), Key('U')}, {At("2026/12/15 11:20:01"), Tick}},
       {}},
      {"Ctrl+S, a start long past",
       "2026/12/15 10:00:00",
       "1",
       {{At("2026/12/15 10:30:00"),
         [](ScriptedDesktop& d) {
           // The scripted dialog moves the start date back one day and confirms.
           d.onStartDialog = [](ScriptedStartDialog& dialog) {
             dialog.SetDate({2026, 12, 14});
             dialog.ClickOk();
           };
           d.PressShortcut('S');
         }}},
       {}},
      {"Ctrl+T, a shorter period",
       "2026/12/15 10:00:00",
       "1",
       {{At("2026/12/15 10:30:00"), Prompt('T', "60")}, {At("2026/12/15 10:30:30"), Tick}},
       {}},
      {"Ctrl+T, a shorter period without endless mode",
       "2026/12/15 10:00:00",
       "0",
       {{At("2026/12/15 10:30:00"), Prompt('T', "60")}},
       {}},
      {"Ctrl+A",
       "2026/12/15 10:00:00",
       "1",
       {{At("2026/12/15 10:30:00"), Prompt('A', "60")}, {At("2026/12/15 10:31:00"), Tick}},
       {"期間が終わりました（完了 1 回）"}},
  };
  // Each case rewrites the file and clears the notices, so no case depends on the one before. At
  // 1.875 s a pixel, 10:59:58.2 leaves 1.8 s, which is less than a pixel, yet no notice comes
  // before 11:00:00. The sleep from 10:59 to 13:00:30 crosses the ends at 11, 12 and 13 and gives
  // one notice counting 3. A start of 06:20 launched at 10:15 gives a notice only at the 10:20
  // end, counting 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteEarlierVersionSettings(
        {{"Start", c.start}, {"EndlessTrue", c.endless}, {"EndNotice", "1"}});
    desktop.notices.clear();
    // This is the launch time for every case, and the steps then move the clock forward.
    desktop.SetNow(At("2026/12/15 10:15:00"));
    Run([&](ScriptedDesktop& d) {
      for (const Step& step : c.steps) {
        // Once the line has closed, the remaining steps of the case are skipped.
        if (d.Line().Closed()) break;
        d.SetNow(step.at);
        step.act(d);
      }
    });
    std::vector<std::string> texts;
    for (const MessageCall& notice : desktop.notices) texts.push_back(notice.text);
    EXPECT_EQ(texts, c.notices);
  }
}

// Both commands move the start at 10:30 from outside the line, and the tick ten seconds later must
// still bring no notice.
TEST_F(EndNoticeTest, CommandsFromOtherProcessesMoveTheStartWithoutANotice) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--hourly"}, std::vector<std::string>{"--period", "90"}}) {
    WriteEarlierVersionSettings({{"Start", "2026/12/15 10:00:00"}, {"EndNotice", "1"}});
    desktop.notices.clear();
    Run([&](ScriptedDesktop& d) {
      d.SetNow(At("2026/12/15 10:30:00"));
      Call(arguments);
      d.SetNow(At("2026/12/15 10:30:10"));
      d.FireTimer();
    });
    EXPECT_TRUE(desktop.notices.empty()) << arguments.front();
  }
}

}  // namespace

}  // namespace morvane
