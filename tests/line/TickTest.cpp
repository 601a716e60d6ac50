// The tick at the end of a period, as whole runs.
#include <map>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "line/LineGeometry.h"

namespace morvane {

namespace {

TEST_F(ProgramTest, PeriodWithoutEndlessModeOrMessageEndsTheProgramWithinTheTick) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"}, {"EndlessTrue", "0"}});
  Run([&](ScriptedDesktop& d) {
    d.SetNow(At("2026/12/15 10:59:59"));  // 0.53 of a pixel left
    d.FireTimer();
    EXPECT_FALSE(d.Line().Closed());
    EXPECT_EQ(d.Line().Bounds().width, 1);
    d.SetNow(At("2026/12/15 10:59:59", 100));  // 0.48 of a pixel left
    d.FireTimer();
    EXPECT_TRUE(d.Line().Closed());
    d.FireTimer();  // a tick already due finds nothing to do
  });
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(desktop.errors.empty());
  EXPECT_EQ(desktop.Line().CloseRequests(), 1);
  EXPECT_EQ(Stored("Start"), "2026/12/15 10:00:00");
}

TEST_F(ProgramTest, EndMessageHoldsTheTimerUntilTheUserClosesIt) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"},
                 {"EndlessTrue", "0"},
                 {"DialogMessageTrue", "1"},
                 {"DialogMessage", ""}});
  bool timerArmedDuringMessage = true;
  bool closedDuringMessage = true;
  desktop.onMessage = [&] {
    timerArmedDuringMessage = desktop.TickTimer().Armed();
    closedDuringMessage = desktop.Line().Closed();
  };
  Run([&](ScriptedDesktop& d) {
    d.SetNow(At("2026/12/15 11:00:00"));
    d.FireTimer();
  });
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "");  // an empty message is still shown
  EXPECT_FALSE(timerArmedDuringMessage);
  EXPECT_FALSE(closedDuringMessage);
  EXPECT_TRUE(desktop.Line().Closed());
}

TEST_F(ProgramTest, EndlessModeRestartsByWholePeriodsAndCountsThem) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"}, {"Timer", "600"}});
  desktop.SetNow(At("2026/12/15 10:05:00"));
  Run([&](ScriptedDesktop& d) {
    // The last half pixel: over by length, but not yet by time.
    d.SetNow(At("2026/12/15 10:09:59", 900));
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds().width, 0);
    EXPECT_EQ(settings().start, "2026/12/15 10:00:00");
    EXPECT_EQ(settings().endlessCount, 0);

    d.SetNow(At("2026/12/15 10:10:00"));
    d.FireTimer();
    EXPECT_EQ(settings().start, "2026/12/15 10:10:00");
    EXPECT_EQ(settings().endlessCount, 1);
    EXPECT_EQ(d.ActionByKey('S').caption, "2026/12/15 10:10:00 スタート日時(&S)");

    // A long sleep: three and a half periods pass between two ticks.
    d.SetNow(At("2026/12/15 10:45:00"));
    d.FireTimer();
    EXPECT_EQ(settings().start, "2026/12/15 10:40:00");
    EXPECT_EQ(settings().endlessCount, 4);
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds().width, 960);
    EXPECT_FALSE(d.Line().Closed());
  });
  EXPECT_EQ(Stored("EndlessCounter"), "4");
  EXPECT_EQ(Stored("Start"), "2026/12/15 10:40:00");
}

TEST_F(ProgramTest, LineFollowsTheWorkAreaAtTheNextTick) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"}, {"VectorTrue", "0"}});
  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{480, 100, 1440, 1}));
    d.Primary().workArea = {60, 0, 1920, 1080};  // the taskbar moved to the left
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{525, 100, 1395, 1}));
    // The interval waits for the next change of start, period or orientation.
    EXPECT_EQ(d.TickTimer().Interval(), 375);
  });
}

TEST_F(ProgramTest, TheTickCountsFromTheStartTextAsItIsNow) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"}});
  Run([&](ScriptedDesktop& d) {
    d.SetNow(At("2026/12/15 10:30:00"));
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds().width, 960);
    settings().start = "2026/12/15 10:15:00";  // as long as the last one
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds().width, 1440);
    settings().start = "2026/12/15 10:1x:00";  // unreadable: a new period from now
    d.FireTimer();
    EXPECT_EQ(settings().start, "2026/12/15 10:30:00");
    EXPECT_EQ(d.Line().Bounds().width, 1920);
    EXPECT_TRUE(d.errors.empty());
  });
}

// The tick runs up to 500 times a second and the zone may cost a file check:
// ten minutes of ticks at the default hour ask for it about once a minute,
// and still a daylight-saving change moves the hourly line at once.
TEST_F(ProgramTest, TheTickAsksTheZoneOnceAMinuteYetFollowsDaylightSavingAtOnce) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"}});
  Run([&](ScriptedDesktop& d) {
    for (int tick = 0; tick < 1600; ++tick) {
      d.Advance(375);
      d.FireTimer();
    }
    EXPECT_EQ(d.Line().Bounds().width, 1120);  // 10:25:00, at 1920 px
    EXPECT_LE(d.ZoneLookups(), 12);

    d.SetNow(At("2026/12/15 10:44:59", 900));
    d.FireTimer();
    EXPECT_EQ(settings().start, "2026/12/15 10:00:00");
    // The clocks go an hour forward on the minute: 11:45:00 now.
    d.Advance(100);
    d.SetZoneOffset(10 * 3'600'000);
    d.FireTimer();
    EXPECT_EQ(settings().start, "2026/12/15 11:00:00");
    EXPECT_EQ(settings().endlessCount, 1);
  });
}

// At the default hour the line loses a pixel only every fifth tick; the four
// ticks in between must cost the desktop nothing but a clock reading and the
// work area, which the desktop answers from what it keeps. The tick still
// places the line, so that a move by another program is undone at once; a
// placement with the bounds the window has does nothing on any desktop.
TEST_F(ProgramTest, TickThatChangesNoPixelAsksOnlyForTheClockAndTheWorkArea) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    int64_t tickMSecs, pixelMSecs;
  };
  const Case cases[] = {
      {"horizontal, 375 ms ticks", {{"HorizontalTrue", "1"}}, 375, 1875},
      {"vertical from the bottom, 692 ms ticks",
       {{"HorizontalTrue", "0"}, {"VectorTrue", "0"}},
       692,
       3462},
      {"on a chosen display", {{"Monitor", "DP-1"}}, 375, 1875},
  };
  for (const Case& c : cases) {
    program.reset();
    desktop = ScriptedDesktop();
    desktop.programFilePath = dir.File("Morvane");
    desktop.SetNow(At("2026/12/15 10:15:00"));
    std::map<std::string, std::string> settings = c.settings;
    settings["Start"] = "2026/12/15 10:00:00";
    WriteSettings(settings);
    Run([&](ScriptedDesktop& d) {
      d.SetNow(At("2026/12/15 10:30:00"));  // the length stands at half a pixel's way
      d.FireTimer();
      const int clock = d.clockReadings, displays = d.displayReadings;
      const int placements = d.Line().Placements(), arms = d.TickTimer().ArmCount();
      const int other = d.Line().OtherCalls(), moves = d.Line().Moves();
      const port::Bounds before = d.Line().Bounds();
      for (int tick = 1; tick <= 2; ++tick) {
        d.Advance(c.tickMSecs);
        d.FireTimer();
      }
      EXPECT_EQ(d.Line().Bounds(), before) << c.name << ": the length did not change";
      EXPECT_EQ(d.clockReadings - clock, 2) << c.name;
      EXPECT_EQ(d.displayReadings - displays, 2) << c.name;
      EXPECT_EQ(d.Line().BoundsReadings(), 0) << c.name;
      EXPECT_EQ(d.Line().Moves(), moves) << c.name << ": nothing to move";
      EXPECT_LE(d.Line().Placements() - placements, 2) << c.name << ": one placement a tick";
      EXPECT_EQ(d.Line().OtherCalls(), other) << c.name << ": no caption, colour or tooltip";
      EXPECT_EQ(d.TickTimer().ArmCount(), arms) << c.name << ": the timer is not re-armed";
      EXPECT_TRUE(d.TickTimer().Armed()) << c.name;
      EXPECT_FALSE(d.ToolTipTimer().Armed()) << c.name << ": nobody hovers";

      // A pixel's worth of time later the line does move, once.
      d.Advance(c.pixelMSecs);
      d.FireTimer();
      EXPECT_EQ(d.Line().Moves(), moves + 1) << c.name;
    });
    EXPECT_TRUE(desktop.errors.empty()) << c.name;
  }
}

// What the line may ask of the desktop as users run it, the tray icon on:
// between two ticks nothing, since no timer but the tick is armed; at a tick
// the clock, the work area and a placement, and beyond that only what
// changes on the screen (a pixel of the line, a step of the pie, the text of
// the icon's tooltip). A line that stands still asks nothing more at all.
// Anything that ran on its own between ticks, or told the desktop what it
// already shows, would wake the program and the desktop's server each time.
TEST_F(ProgramTest, BetweenTicksTheLineAsksNothingAndAtATickOnlyWhatChangesOnScreen) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    int32_t interval;
    bool moves;
  };
  const Case cases[] = {
      {"the default hour", {}, 375, true},
      {"a line that stands still (period 0)", {{"Timer", "0"}}, IdleTickInterval, false},
  };
  for (const Case& c : cases) {
    program.reset();
    desktop = ScriptedDesktop();
    desktop.programFilePath = dir.File("Morvane");
    desktop.SetNow(At("2026/12/15 10:15:00"));
    WriteEarlierVersionSettings(c.settings);
    Run([&](ScriptedDesktop& d) {
      ASSERT_NE(d.Tray(), nullptr) << c.name;
      const ScriptedTrayIcon& tray = *d.Tray();
      ScriptedLineWindow& line = d.Line();
      const int clock = d.clockReadings, displays = d.displayReadings, zones = d.ZoneLookups();
      const int other = line.OtherCalls(), arms = d.TickTimer().ArmCount();
      const int placements = line.Placements(), moves = line.Moves();
      const int pictures = tray.Pictures(), toolTips = tray.ToolTips();
      const int sizes = tray.SizeQueries(), visibility = tray.VisibilityCalls();
      int ticks = 0, linePixels = 0, pieSteps = 0, texts = 0;
      // Ten minutes, tick by tick as the timer says.
      while (d.NowMSecs() < At("2026/12/15 10:25:00")) {
        ASSERT_EQ(d.ArmedTimers(), 1) << c.name << ": only the tick may wake the line";
        ASSERT_TRUE(d.TickTimer().Armed()) << c.name;
        ASSERT_EQ(d.TickTimer().Interval(), c.interval) << c.name;
        const port::Bounds bounds = line.Bounds();
        const std::vector<uint32_t> pixels = tray.Pixels();
        const std::string text = tray.ToolTip();
        const int picturesBefore = tray.Pictures(), toolTipsBefore = tray.ToolTips();
        d.Advance(d.TickTimer().Interval());
        d.FireTimer();
        ++ticks;
        linePixels += line.Bounds() != bounds;
        if (tray.Pictures() != picturesBefore) {
          ASSERT_NE(tray.Pixels(), pixels) << c.name << ": the same pie drawn again";
          ++pieSteps;
        }
        if (tray.ToolTips() != toolTipsBefore) {
          ASSERT_NE(tray.ToolTip(), text) << c.name << ": the same tooltip set again";
          ++texts;
        }
      }
      EXPECT_EQ(d.clockReadings - clock, ticks) << c.name;
      EXPECT_EQ(d.displayReadings - displays, ticks) << c.name;
      EXPECT_LE(d.ZoneLookups() - zones, 11) << c.name << ": at most one a minute";
      EXPECT_LE(line.Placements() - placements, ticks) << c.name;
      EXPECT_EQ(line.Moves() - moves, linePixels) << c.name;
      EXPECT_EQ(line.OtherCalls(), other) << c.name << ": no caption, colour, menu or tooltip";
      EXPECT_EQ(line.BoundsReadings(), 0) << c.name;
      EXPECT_EQ(d.TickTimer().ArmCount(), arms) << c.name << ": the tick is not re-armed";
      EXPECT_EQ(tray.Pictures() - pictures, pieSteps) << c.name;
      EXPECT_EQ(tray.ToolTips() - toolTips, texts) << c.name;
      EXPECT_LE(tray.SizeQueries() - sizes, 11) << c.name << ": the icon size, once a minute";
      EXPECT_EQ(tray.VisibilityCalls(), visibility) << c.name;
      if (c.moves) {
        // 1920 px over the hour: a pixel each 1.875 s; the pie's 75 steps,
        // one each 48 s; the tooltip's text, each minute.
        EXPECT_EQ(ticks, 1600) << c.name;
        EXPECT_NEAR(linePixels, 320, 1) << c.name;
        EXPECT_NEAR(pieSteps, 12, 1) << c.name;
        EXPECT_EQ(texts, 10) << c.name;
      } else {
        EXPECT_EQ(linePixels + pieSteps + texts, 0) << c.name;
      }
    });
    EXPECT_TRUE(desktop.errors.empty()) << c.name;
  }
}

}  // namespace

}  // namespace morvane
