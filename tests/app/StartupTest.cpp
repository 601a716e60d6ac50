// Start-up, the launch rule and the command line, as whole runs.
#include "ProgramFixture.h"
#include "line/LineTimer.h"

namespace morvane {

namespace {

TEST_F(ProgramTest, FirstLaunchShowsWhatIsLeftOfTheCurrentClockHour) {
  // Without activation on show, the test can see the placement before the first tick runs.
  desktop.activateOnShow = false;
  Run([&](ScriptedDesktop& d) {
    // Placed out of sight before the loop; never at its design size.
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{1, 1, 1, 1}));
    EXPECT_TRUE(d.Line().Shown());
    EXPECT_EQ(d.TickTimer().Interval(), 375);
    EXPECT_TRUE(d.TickTimer().Armed());

    d.Line().Events().Activated();
    // Default start 2006/06/04 01:00:00, endless hourly periods: caught up
    // to 10:00, a quarter of the hour gone.
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{0, 100, 1440, 1}));
    EXPECT_EQ(d.Line().Color(), 0x0000FFu);
    EXPECT_EQ(d.Line().TaskbarButton(), true);
    EXPECT_EQ(d.ActionByKey('S').caption, "2026/12/15 10:00:00 スタート日時(&S)");
    EXPECT_EQ(d.ActionByKey('U').caption, "2026/12/15 10:15:00（起動日時）をスタート日時に(&U)");
    EXPECT_EQ(d.ActionByKey('T').caption, "タイマー設定 1時間(&T)");
    EXPECT_EQ(d.ActionByKey('Z').caption, "横から縦ラインに変更する(&Z)");
    EXPECT_EQ(d.ActionByKey('D').caption, "左から短くに変更する(&D)");
    EXPECT_TRUE(d.ActionByKey('E').checked);
    EXPECT_FALSE(d.ActionByKey('M').checked);
    EXPECT_TRUE(d.ActionByKey('C').checked);
    EXPECT_TRUE(d.ActionByKey('I').checked);

    // Later activations (a prompt closing) run no second first tick.
    const int placements = d.Line().Placements();
    d.Line().Events().Activated();
    EXPECT_EQ(d.Line().Placements(), placements);
  });
  EXPECT_TRUE(desktop.errors.empty());
  const std::string written = ReadFileBytes(IniPath());
  // All keys are written in a fixed order with CRLF line ends. The counter is saved as 0, and the
  // width and height as 1.
  EXPECT_EQ(written,
            "[Morvane]\r\nStart=2026/12/15 10:00:00\r\nTimer=3600\r\nHorizontalTrue=1\r\n"
            "VectorTrue=1\r\nDialogMessageTrue=0\r\nDialogMessage=\x8e\x9e\x8a\xd4\x82\xaa"
            "\x82\xab\x82\xdc\x82\xb5\x82\xbd\x81\x41\x82\xa8\x8e\x9f\x82\xcd\x81\x48\r\n"
            "Width=1\r\nHeight=1\r\nTop=100\r\nLeft=100\r\nEndlessTrue=1\r\nEndlessCounter=0\r\n"
            "ContinueTrue=1\r\nColor=255\r\nIconTrue=1\r\n");
}

struct LaunchCase {
  const char* name;
  bool continueTrue, endless;
  int64_t launch;  // stored start 10:00:00, period one hour
  const char* start;
  // The expected line width in pixels on the 1920-wide screen.
  int32_t length;
  friend void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }
};

class LaunchRuleTest : public ProgramTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchRuleTest, StoredStartIsKeptCaughtUpOrReplaced) {
  const LaunchCase& c = GetParam();
  WriteSettings({{"Start", "2026/12/15 10:00:00"},
                 {"ContinueTrue", std::to_string(c.continueTrue)},
                 {"EndlessTrue", std::to_string(c.endless)}});
  desktop.SetNow(c.launch);
  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(settings().start, c.start);
    EXPECT_EQ(d.Line().Bounds().width, c.length);
  });
}

// Widths scale as 1920 × remaining/period. At 10:59, 1 minute is left, giving 32. At 12:30, the
// start is caught up to 12:00 with half left, giving 960. With the start an hour ahead, two hours
// remain, giving 3840. At 10:59:59.999 the start is kept and the width rounds to 0. A replaced
// start drops milliseconds (11:20:07.500 becomes 11:20:07).
INSTANTIATE_TEST_SUITE_P(
    Launches, LaunchRuleTest,
    ::testing::Values(LaunchCase{"StillRunning", 1, 1, At("2026/12/15 10:59:00"),
                                 "2026/12/15 10:00:00", 32},
                      LaunchCase{"OverExactlyEndless", 1, 1, At("2026/12/15 11:00:00"),
                                 "2026/12/15 11:00:00", 1920},
                      LaunchCase{"OverExactlyNotEndless", 1, 0, At("2026/12/15 11:00:00"),
                                 "2026/12/15 11:00:00", 1920},
                      LaunchCase{"OverNotEndlessTakesTheLaunch", 1, 0,
                                 At("2026/12/15 11:20:07", 500), "2026/12/15 11:20:07", 1920},
                      LaunchCase{"LastMillisecondKeepsTheStart", 1, 1,
                                 At("2026/12/15 10:59:59", 999), "2026/12/15 10:00:00", 0},
                      LaunchCase{"TwoAndAHalfPeriodsLate", 1, 1, At("2026/12/15 12:30:00"),
                                 "2026/12/15 12:00:00", 960},
                      LaunchCase{"NoContinuationAlwaysRestarts", 0, 1, At("2026/12/15 10:20:00"),
                                 "2026/12/15 10:20:00", 1920},
                      LaunchCase{"StartAheadIsKept", 1, 0, At("2026/12/15 09:00:00"),
                                 "2026/12/15 10:00:00", 3840}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case gets a fresh directory and desktop. When the first tick finds the period already over,
// it requests one close before the loop and shows the end message only if it is set. A period of
// 60 seconds from the command line, starting at 10:00 and seen at 10:30, is long over.
TEST_F(ProgramTest, PeriodOverAtTheFirstTickEndsTheProgramAtOnce) {
  struct Case {
    const char* name;
    int64_t launch;
    std::vector<std::string> arguments;
    const char* message;  // DialogMessageTrue when set
  };
  const Case cases[] = {
      {"last millisecond", At("2026/12/15 10:59:59", 999), {}, nullptr},
      {"short period from the command line", At("2026/12/15 10:30:00"), {"60"}, nullptr},
      {"with the end message", At("2026/12/15 10:59:59", 999), {}, "bye"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    ScriptedDesktop d;
    d.programFilePath = caseDir.File("Morvane");
    d.SetNow(c.launch);
    d.arguments = c.arguments;
    WriteFileBytes(caseDir.File("Morvane.ini"),
                   std::string("[Morvane]\r\nStart=2026/12/15 10:00:00\r\nEndlessTrue=0\r\n") +
                       "DialogMessageTrue=" + (c.message ? "1" : "0") +
                       "\r\nDialogMessage=" + (c.message ? c.message : "") + "\r\n");
    d.endsBeforeTheLoop = true;
    RunProgram(d, d.remote, OwnTimer(d), {});
    EXPECT_EQ(d.Line().CloseRequests(), 1);
    EXPECT_TRUE(d.errors.empty());
    EXPECT_EQ(d.messages.size(), c.message ? 1u : 0u);
  }
}

TEST_F(ProgramTest, EndMessageAtLaunchSwitchesEndlessModeOffAfterTheCatchUp) {
  // At 10:45 a start of 08:00 catches up to 10:00. Endless mode is then turned off because the end
  // message is on, so the line closes at 11:00 and shows the message once.
  WriteSettings({{"Start", "2026/12/15 08:00:00"},
                 {"EndlessTrue", "1"},
                 {"DialogMessageTrue", "1"},
                 {"ContinueTrue", "1"}});
  desktop.SetNow(At("2026/12/15 10:45:00"));
  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(settings().start, "2026/12/15 10:00:00");
    EXPECT_EQ(settings().endless, 0);
    EXPECT_FALSE(d.ActionByKey('E').checked);
    EXPECT_TRUE(d.ActionByKey('M').checked);
    d.SetNow(At("2026/12/15 11:00:00"));
    d.FireTimer();
    EXPECT_TRUE(d.Line().Closed());
  });
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].title, "Morvane");
  EXPECT_EQ(desktop.messages[0].text, "時間がきました、お次は？");
}

TEST_F(ProgramTest, CounterFromTheFileIsResetAtLaunch) {
  WriteSettings({{"EndlessCounter", "42"}});
  // A stored counter of 42 is reset to 0 at launch and saved back as 0.
  Run([&](ScriptedDesktop&) { EXPECT_EQ(settings().endlessCount, 0); });
  EXPECT_EQ(Stored("EndlessCounter"), "0");
}

struct ArgumentCase {
  std::vector<std::string> arguments;
  int32_t period;
};

TEST_F(ProgramTest, FirstArgumentIsThePeriodWhenItIsAWholeNumber) {
  // Which texts are whole numbers is ParseInt32's rule; here only the first
  // argument counts, and any number is taken.
  const ArgumentCase cases[] = {
      {{"90"}, 90}, {{"90", "abc"}, 90}, {{"-5"}, -5}, {{"12x"}, 3600}, {{"abc", "90"}, 3600},
  };
  for (const ArgumentCase& c : cases) {
    TempDir caseDir;
    ScriptedDesktop d;
    d.programFilePath = caseDir.File("Morvane");
    d.SetNow(At("2026/12/15 10:15:00"));
    d.arguments = c.arguments;
    d.activateOnShow = false;  // look before the first tick moves anything
    Program program(d, d.remote, OwnTimer(d));
    d.script = [&](ScriptedDesktop& s) {
      const Settings& settings = program.Line().Model().Values();
      EXPECT_EQ(settings.period, c.period) << c.arguments[0];
      EXPECT_EQ(settings.endlessCount, 0);
      // The start that the launch rule chose with the stored period stays.
      EXPECT_EQ(settings.start, "2026/12/15 10:00:00") << c.arguments[0];
      if (c.period == 90) {
        EXPECT_EQ(s.ActionByKey('T').caption, "タイマー設定 1分30秒(&T)");
      }
    };
    program.Run();
    EXPECT_TRUE(d.errors.empty()) << c.arguments[0];
    const std::string ini = ReadFileBytes(caseDir.File("Morvane.ini"));
    // The period from the command line is also saved in the file.
    EXPECT_NE(ini.find("\nTimer=" + std::to_string(c.period) + "\r"), std::string::npos)
        << c.arguments[0];
  }
}

// Settings that only a hand-edited file can hold: the line copes, quietly.
TEST_F(ProgramTest, UnreadableStartIsReplacedByTheLaunchTime) {
  WriteSettings({{"Start", "next tuesday"}, {"EndlessTrue", "0"}});
  // The unreadable start becomes the launch time with its 250 ms dropped. Thirty minutes later,
  // half of the hour remains, so the width is 960.
  desktop.SetNow(At("2026/12/15 10:15:00", 250));
  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(settings().start, "2026/12/15 10:15:00");
    EXPECT_EQ(d.Line().Bounds().width, 1920);
    d.Advance(1'800'000);
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds().width, 960);
  });
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(ProgramTest, PeriodOfNoSecondsShowsAStillLineAndNeverEnds) {
  // A period of zero or less gets a 1000 ms tick and a still, full-width line that never closes.
  // At 10:15 the hourly preset gives a width of 1440.
  for (const char* period : {"0", "-90"}) {
    WriteSettings({{"Timer", period}, {"EndlessTrue", "0"}, {"Start", "2026/12/15 10:00:00"}});
    Run([&](ScriptedDesktop& d) {
      EXPECT_EQ(d.TickTimer().Interval(), 1000);
      for (int i = 0; i < 5; ++i) {
        d.Advance(1000);
        d.FireTimer();
      }
      EXPECT_FALSE(d.Line().Closed());
      EXPECT_EQ(d.Line().Bounds(), (port::Bounds{0, 100, 1920, 1}));
      d.SetNow(At("2026/12/15 10:15:00"));
      d.PressShortcut('6');  // the hourly preset puts things right
      d.FireTimer();
      EXPECT_EQ(d.Line().Bounds().width, 1440);
    });
    EXPECT_TRUE(desktop.errors.empty()) << period;
  }
}

TEST_F(ProgramTest, WorkAreaWithoutExtentHidesTheLineUntilItIsBack) {
  WriteSettings({{"EndlessTrue", "0"}, {"Start", "2026/12/15 10:00:00"}});
  desktop.Primary().workArea = {0, 0, 0, 0};
  desktop.inputAnswers = {"24"};
  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(d.TickTimer().Interval(), 1000);
    EXPECT_EQ(d.Line().Bounds().width, 0);
    d.SetNow(At("2026/12/15 10:30:00"));
    d.Primary().workArea = {0, 0, 1920, 1040};
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds().width, 960);
    EXPECT_EQ(d.TickTimer().Interval(), 375) << "the tick speeds up again";
    EXPECT_FALSE(d.Line().Closed());

    // A short period ticks every 2 ms; a display that goes away must not
    // leave it ticking that fast for nothing.
    d.PressShortcut('A');
    EXPECT_EQ(d.TickTimer().Interval(), 2);
    // A work area with zero width still counts as having no extent, even with height 1040.
    d.Primary().workArea = {0, 0, 0, 1040};
    d.FireTimer();
    EXPECT_EQ(d.TickTimer().Interval(), 1000);
    d.Primary().workArea = {0, 0, 1920, 1040};
    d.FireTimer();
    EXPECT_EQ(d.TickTimer().Interval(), 2);
  });
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(ProgramTest, StartCenturiesAheadGivesABoundedLine) {
  WriteSettings({{"Start", "9999/12/31 23:59:59"}, {"Timer", "1"}, {"ContinueTrue", "1"}});
  Run([&](ScriptedDesktop& d) {
    // A start far ahead with a one-second period gives a width capped at 32767 and a 1 ms tick.
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{0, 100, 32767, 1}));
    EXPECT_EQ(d.TickTimer().Interval(), 1);
  });
  EXPECT_TRUE(desktop.errors.empty());
}

}  // namespace

}  // namespace morvane
