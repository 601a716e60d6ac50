// The display that carries the line: the monitor submenu, Ctrl+N, the Monitor
// key, and displays that come and go.
#include "ProgramFixture.h"

namespace morvane {

namespace {

// Menu position of the monitor command.
constexpr int MonitorEntry = 13;

// A primary display of 1920×1080 and, right of it and lower, one of
// 2560×1440 with a panel of 30 pixels at its top. A quarter of an hourly
// period has run.
class MonitorTest : public ProgramTest {
 protected:
  MonitorTest() {
    desktop.Plug({"HDMI-2", false, {1920, 200, 4480, 1640}, {1920, 230, 4480, 1640}});
  }

  static constexpr port::Bounds OnPrimary{0, 100, 1440, 1};
  // 2560 × 0.75, and 230 − 0 further down: the same distance from the work
  // area's top edge.
  static constexpr port::Bounds OnSecond{1920, 330, 1920, 1};
  // 3,600,000 ms / 1920 px / 5 and / 2560 px / 5.
  static constexpr int32_t PrimaryInterval = 375;
  static constexpr int32_t SecondInterval = 281;
};

TEST_F(MonitorTest, TheSubmenuListsTheDisplaysAndChecksTheOneInUse) {
  WriteEarlierVersionSettings();
  Run([&](ScriptedDesktop& d) {
    d.RightClick();
    const ScriptedAction& monitor = d.ActionByKey('N');
    EXPECT_EQ(monitor.choices, (std::vector<std::string>{"1: 1920×1080 (主)", "2: 2560×1440"}));
    EXPECT_EQ(monitor.checkedChoice, 0);

    d.ChooseSubmenuEntry(MonitorEntry, 2);
    d.RightClick();
    EXPECT_EQ(d.ActionByKey('N').checkedChoice, 1);

    // A display plugged in while the menu was closed shows at the next opening.
    d.Plug({"DP-3", false, {-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}});
    d.RightClick();
    EXPECT_EQ(d.ActionByKey('N').choices,
              (std::vector<std::string>{"1: 1920×1080 (主)", "2: 2560×1440", "3: 1280×1024"}));
  });
}

TEST_F(MonitorTest, ChoosingTheSecondDisplayMovesTheLineAndChangesTheInterval) {
  WriteEarlierVersionSettings();
  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(d.Line().Bounds(), OnPrimary);
    EXPECT_EQ(d.TickTimer().Interval(), PrimaryInterval);
    d.ChooseSubmenuEntry(MonitorEntry, 2);
    EXPECT_EQ(d.Line().Bounds(), OnSecond);
    EXPECT_EQ(d.TickTimer().Interval(), SecondInterval);
    EXPECT_EQ(settings().display, "HDMI-2");
    // The next ticks keep it there, and a vertical line runs along the
    // second display's height at the same distance from its left edge.
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds(), OnSecond);
    d.PressShortcut('Z');
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{2020, 230, 1, 1058}));
  });
  EXPECT_EQ(Stored("Monitor"), "HDMI-2");
  EXPECT_EQ(Stored("Top"), "330");
  EXPECT_EQ(Stored("Left"), "2020");
}

TEST_F(MonitorTest, CtrlNCyclesThroughTheDisplaysAndWraps) {
  desktop.Plug({"DP-3", false, {-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}});
  WriteEarlierVersionSettings();
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('N');
    EXPECT_EQ(d.Line().Bounds(), OnSecond);
    d.PressShortcut('N');
    EXPECT_EQ(settings().display, "DP-3");
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{-1280, 100, 960, 1}));
    d.PressShortcut('N');
    EXPECT_EQ(settings().display, "DP-1");
    EXPECT_EQ(d.Line().Bounds(), OnPrimary);
    EXPECT_EQ(d.TickTimer().Interval(), PrimaryInterval);
  });
  // Once a display was chosen, the choice is kept, the primary one too.
  EXPECT_EQ(Stored("Monitor"), "DP-1");
}

TEST_F(MonitorTest, TheKeyStaysAwayUntilAnotherDisplayThanThePrimaryIsChosen) {
  WriteEarlierVersionSettings();
  const std::string before = ReadFileBytes(IniPath());
  desktop.Unplug("HDMI-2");
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('N');  // one display: nowhere to go
    d.ChooseSubmenuEntry(MonitorEntry, 1);
    EXPECT_EQ(d.Line().Bounds(), OnPrimary);
  });
  EXPECT_EQ(ReadFileBytes(IniPath()), before);

  desktop.Plug({"HDMI-2", false, {1920, 200, 4480, 1640}, {1920, 230, 4480, 1640}});
  Run([&](ScriptedDesktop& d) { d.ChooseSubmenuEntry(MonitorEntry, 2); });
  EXPECT_EQ(Stored("Monitor"), "HDMI-2");
}

TEST_F(MonitorTest, AnUnpluggedDisplayFallsBackToThePrimaryAndIsKeptForItsReturn) {
  WriteEarlierVersionSettings();
  Run([&](ScriptedDesktop& d) { d.ChooseSubmenuEntry(MonitorEntry, 2); });
  const std::string chosen = ReadFileBytes(IniPath());

  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(d.Line().Bounds(), OnSecond) << "the choice survives a restart";
    const port::Display second = d.Unplug("HDMI-2");
    d.FireTimer();
    // Along the primary display's edge, at the position the line had.
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{0, 330, 1440, 1}));
    EXPECT_EQ(d.TickTimer().Interval(), PrimaryInterval);
    d.RightClick();
    EXPECT_EQ(d.ActionByKey('N').choices, (std::vector<std::string>{"1: 1920×1080 (主)"}));
    EXPECT_EQ(d.ActionByKey('N').checkedChoice, 0);
    d.PressShortcut('N');  // nowhere to go; the choice stays
    EXPECT_EQ(settings().display, "HDMI-2");

    d.Plug(second);
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds(), OnSecond);
    EXPECT_EQ(d.TickTimer().Interval(), SecondInterval);
  });
  EXPECT_EQ(ReadFileBytes(IniPath()), chosen);

  // Away at the launch: the line starts on the primary display, and the
  // file keeps the choice.
  desktop.Unplug("HDMI-2");
  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{0, 330, 1440, 1}));
    EXPECT_EQ(d.TickTimer().Interval(), PrimaryInterval);
  });
  EXPECT_EQ(ReadFileBytes(IniPath()), chosen);
}

TEST_F(MonitorTest, AwayTheDisplayTheLineStaysInSightOnThePrimaryOne) {
  WriteEarlierVersionSettings();
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('Z');  // vertical, at Left=100
    d.ChooseSubmenuEntry(MonitorEntry, 2);
    EXPECT_EQ(settings().left, 2020);
    d.Unplug("HDMI-2");
    d.FireTimer();
    // Right of the primary display's work area: at its last column.
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{1919, 0, 1, 780}));
    EXPECT_EQ(settings().left, 2020) << "kept for the display's return";
  });

  // Still away at the next launch, a thick line low on the display: its
  // last rows within the primary's work area.
  WriteSettings({{"Start", "2026/12/15 10:00:00"},
                 {"Timer", "3600"},
                 {"Height", "40"},
                 {"Top", "1500"},
                 {"Monitor", "HDMI-2"}});
  Run([&](ScriptedDesktop& d) { EXPECT_EQ(d.Line().Bounds(), (port::Bounds{0, 1000, 1440, 40})); });
  EXPECT_EQ(Stored("Top"), "1500");
}

TEST_F(MonitorTest, WithNoChoiceTheLineFollowsANewPrimaryDisplay) {
  WriteEarlierVersionSettings();
  Run([&](ScriptedDesktop& d) {
    d.MakePrimary("HDMI-2");
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{1920, 100, 1920, 1}));
    d.RightClick();
    EXPECT_EQ(d.ActionByKey('N').choices,
              (std::vector<std::string>{"1: 1920×1080", "2: 2560×1440 (主)"}));
    EXPECT_EQ(d.ActionByKey('N').checkedChoice, 1);
  });
  EXPECT_EQ(Stored("Monitor"), "<missing>");
}

}  // namespace

}  // namespace morvane
