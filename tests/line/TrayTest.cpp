// The switches of the tray icon, click-through and the end notice: their
// keys, the greying that keeps the line reachable, and their coupling.
#include "ProgramFixture.h"
#include "line/TrayView.h"

namespace morvane {

namespace {

// Menu positions of the three switches, a group after the look's.
constexpr int TrayIconEntry = 21;
constexpr int ClickThroughEntry = 22;
constexpr int EndNoticeEntry = 23;

constexpr int TrayIconAction = static_cast<int>(Command::ToggleTrayIcon);
constexpr int ClickThroughAction = static_cast<int>(Command::ToggleClickThrough);

using TrayTest = ProgramTest;

TEST_F(TrayTest, AFileOfAnEarlierVersionStaysByteForByte) {
  WriteEarlierVersionSettings();
  const std::string before = ReadFileBytes(IniPath());
  Run([&](ScriptedDesktop& d) {
    EXPECT_TRUE(d.ActionAt(TrayIconAction).checked);
    // Switched and switched back: each setting is at its default again.
    for (int entry : {TrayIconEntry, ClickThroughEntry, EndNoticeEntry}) {
      d.ChooseMenuEntry(entry);
      d.ChooseMenuEntry(entry);
    }
  });
  EXPECT_EQ(ReadFileBytes(IniPath()), before);
}

TEST_F(TrayTest, AKeyIsWrittenOnceItsSettingLeavesTheDefaultAndThenFollowsIt) {
  const struct {
    int entry;
    const char* key;
    const char* changed;
    const char* back;
  } cases[] = {
      {TrayIconEntry, "TrayIcon", "0", "1"},
      {ClickThroughEntry, "ClickThrough", "1", "0"},
      {EndNoticeEntry, "EndNotice", "1", "0"},
  };
  for (const auto& c : cases) {
    WriteEarlierVersionSettings();
    Run([&](ScriptedDesktop& d) { d.ChooseMenuEntry(c.entry); });
    EXPECT_EQ(Stored(c.key), c.changed) << c.key;
    Run([&](ScriptedDesktop& d) { d.ChooseMenuEntry(c.entry); });
    EXPECT_EQ(Stored(c.key), c.back) << c.key;
    // The others stay away.
    for (const char* other : {"TrayIcon", "ClickThrough", "EndNotice"}) {
      if (std::string(other) != c.key) {
        EXPECT_EQ(Stored(other), "<missing>") << c.key;
      }
    }
  }
}

TEST_F(TrayTest, ClickThroughGoesOnOnlyWithATrayIconShownInATray) {
  Run([&](ScriptedDesktop& d) {
    EXPECT_TRUE(d.ActionAt(TrayIconAction).enabled);
    EXPECT_TRUE(d.ActionAt(ClickThroughAction).enabled);
    d.ChooseMenuEntry(ClickThroughEntry);
    EXPECT_TRUE(d.Line().ClickThrough());
    EXPECT_TRUE(d.ActionAt(ClickThroughAction).checked);

    // Turning the tray icon off turns click-through off and greys it.
    d.ChooseMenuEntry(TrayIconEntry);
    EXPECT_FALSE(d.Line().ClickThrough());
    EXPECT_FALSE(d.ActionAt(ClickThroughAction).checked);
    EXPECT_FALSE(d.ActionAt(ClickThroughAction).enabled);
    // A menu opened before the greying still sends the command: refused.
    d.Line().Events().ActionTriggered(ClickThroughAction);
    EXPECT_FALSE(d.Line().ClickThrough());

    d.ChooseMenuEntry(TrayIconEntry);
    EXPECT_TRUE(d.ActionAt(ClickThroughAction).enabled);
    EXPECT_FALSE(d.Line().ClickThrough()) << "click-through stays off";

    // The tray goes away: the next menu greys both switches.
    d.trayAvailable = false;
    d.RightClick();
    EXPECT_FALSE(d.ActionAt(TrayIconAction).enabled);
    EXPECT_FALSE(d.ActionAt(ClickThroughAction).enabled);
    EXPECT_TRUE(d.ActionAt(TrayIconAction).checked) << "the setting is kept";
    d.Line().Events().ActionTriggered(ClickThroughAction);
    d.Line().Events().ActionTriggered(TrayIconAction);
    EXPECT_FALSE(d.Line().ClickThrough());
    EXPECT_TRUE(d.ActionAt(TrayIconAction).checked);

    d.trayAvailable = true;
    d.RightClick();
    EXPECT_TRUE(d.ActionAt(TrayIconAction).enabled);
    EXPECT_TRUE(d.ActionAt(ClickThroughAction).enabled);
  });
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(TrayTest, ClickThroughFromTheFileWaitsForATrayIconInATrayAndIsKept) {
  const struct {
    bool trayAvailable;
    const char* trayIcon;
    bool clickThrough;  // at the start
  } cases[] = {
      {true, "1", true},
      {false, "1", false},
      {true, "0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("tray ") + (c.trayAvailable ? "there" : "away") + ", icon " +
                 c.trayIcon);
    WriteEarlierVersionSettings({{"TrayIcon", c.trayIcon}, {"ClickThrough", "1"}});
    desktop.trayAvailable = c.trayAvailable;
    Run([&](ScriptedDesktop& d) {
      EXPECT_EQ(d.Line().ClickThrough(), c.clickThrough);
      // The menu shows the setting, greyed while it cannot apply.
      EXPECT_TRUE(d.ActionAt(ClickThroughAction).checked);
      EXPECT_EQ(d.ActionAt(ClickThroughAction).enabled, c.trayAvailable && c.trayIcon[0] == '1');
      EXPECT_EQ(d.ActionAt(TrayIconAction).enabled, c.trayAvailable);
      // A panel starts later, and the icon docks in its tray.
      d.trayAvailable = true;
      d.Line().Events().TrayDocked();
      EXPECT_EQ(d.Line().ClickThrough(), c.trayIcon[0] == '1');
      EXPECT_TRUE(d.ActionAt(ClickThroughAction).checked);
    });
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_TRUE(desktop.errors.empty());
    EXPECT_EQ(Stored("ClickThrough"), "1") << "only the user changes it";
    EXPECT_EQ(Stored("TrayIcon"), c.trayIcon);
  }
}

TEST_F(TrayTest, ThePieIsRedrawnOnlyWhenItsStepChangesAndIsFullAgainInTheNextPeriod) {
  WriteEarlierVersionSettings();  // an hourly endless period, a quarter gone
  Run([&](ScriptedDesktop& d) {
    ASSERT_NE(d.Tray(), nullptr);
    const ScriptedTrayIcon& tray = *d.Tray();
    EXPECT_TRUE(tray.Visible());
    EXPECT_EQ(tray.DrawnSize(), 24);
    EXPECT_EQ(tray.ToolTip(), "残り 45:00（11:00 終了）完了 0 回");
    const int steps = PieSteps(24);
    EXPECT_EQ(tray.Pixels(), DrawPie(24, steps * 3 / 4, steps, 0x0000FF));
    const int picturesBefore = tray.Pictures();
    const int toolTipsBefore = tray.ToolTips();
    // Every tick to the end of the period and a minute into the next one.
    const int32_t interval = d.TickTimer().Interval();
    ASSERT_GT(interval, 0);
    int ticks = 0;
    bool fullAfterTheEnd = false;
    while (d.NowMSecs() < At("2026/12/15 11:01:00")) {
      const bool before = d.NowMSecs() < At("2026/12/15 11:00:00");
      d.Advance(interval);
      d.FireTimer();
      ++ticks;
      if (before && d.NowMSecs() >= At("2026/12/15 11:00:00")) {
        fullAfterTheEnd = tray.Pixels() == DrawPie(24, steps, steps, 0x0000FF);
      }
    }
    EXPECT_TRUE(fullAfterTheEnd);
    EXPECT_GT(ticks, 7000);
    // Three quarters of the steps, the full pie, and one step of the next.
    EXPECT_GE(tray.Pictures() - picturesBefore, steps * 3 / 4);
    EXPECT_LE(tray.Pictures() - picturesBefore, steps * 3 / 4 + 3);
    // One text a minute: 46 minutes.
    EXPECT_GE(tray.ToolTips() - toolTipsBefore, 46 - 1);
    EXPECT_LE(tray.ToolTips() - toolTipsBefore, 46 + 1);
    EXPECT_EQ(tray.ToolTip(), "残り 59:00（12:00 終了）完了 1 回");

    // A new colour draws the same step again, in it.
    d.colorAnswers = {0x00FF00};
    d.PressShortcut('O');
    d.Advance(interval);
    d.FireTimer();
    EXPECT_EQ(tray.Pixels()[12 * 24 + 12], 0xFF00FF00u);
  });
}

TEST_F(TrayTest, TheIconComesAndGoesWithItsSwitchAndIsNeverMadeWhileOff) {
  WriteEarlierVersionSettings({{"TrayIcon", "0"}});
  Run([&](ScriptedDesktop& d) {
    d.FireTimer();
    EXPECT_EQ(d.Tray(), nullptr);
    d.ChooseMenuEntry(TrayIconEntry);
    ASSERT_NE(d.Tray(), nullptr);
    EXPECT_TRUE(d.Tray()->Visible());
    EXPECT_EQ(d.Tray()->Pictures(), 1);
    EXPECT_EQ(d.Tray()->ToolTip(), "残り 45:00（11:00 終了）完了 0 回");
    d.ChooseMenuEntry(TrayIconEntry);
    EXPECT_FALSE(d.Tray()->Visible());
    d.Advance(60'000);
    d.FireTimer();
    EXPECT_EQ(d.Tray()->Pictures(), 1) << "nothing drawn while hidden";
  });
}

TEST(TrayPieTest, TheWedgeRunsClockwiseFromTwelveInTheLinesColour) {
  const int32_t size = 24;
  const auto at = [&](const std::vector<uint32_t>& pie, int x, int y) {
    return pie[static_cast<std::size_t>(y * size + x)];
  };
  // A quarter left: the wedge from twelve to three o'clock.
  const std::vector<uint32_t> quarter = DrawPie(size, 25, 100, 0x00336699);
  EXPECT_EQ(at(quarter, 17, 6), 0xFF996633u);   // upper right: solid, as 0xAARRGGBB
  EXPECT_EQ(at(quarter, 6, 6) >> 24, 0x50u);    // upper left: faint
  EXPECT_EQ(at(quarter, 17, 17) >> 24, 0x50u);  // lower right: faint
  EXPECT_EQ(at(quarter, 0, 0), 0u);             // outside the disc
  const std::vector<uint32_t> empty = DrawPie(size, 0, 100, 0x00336699);
  EXPECT_EQ(at(empty, 17, 6) >> 24, 0x50u);
  EXPECT_EQ(PieSteps(24), 75);
  EXPECT_EQ(PieSteps(0), 1);
}

TEST_F(TrayTest, APeriodsEndPostsANoticeWhenAsked) {
  const struct {
    const char* endless;
    const char* endMessageOn;
    const char* endNotice;
    std::vector<std::string> notices;
    std::size_t boxes;
  } cases[] = {
      {"1", "0", "1", {"期間が終わりました（完了 1 回）"}, 0},
      {"0", "0", "1", {"next"}, 0},
      {"0", "1", "1", {"next"}, 1},
      {"1", "0", "0", {}, 0},
      {"0", "1", "0", {}, 1},
  };
  for (const auto& c : cases) {
    WriteEarlierVersionSettings({{"Start", "2026/12/15 10:14:00"},
                                 {"Timer", "61"},
                                 {"EndlessTrue", c.endless},
                                 {"DialogMessageTrue", c.endMessageOn},
                                 {"DialogMessage", "next"},
                                 {"EndNotice", c.endNotice}});
    desktop.notices.clear();
    desktop.messages.clear();
    desktop.SetNow(At("2026/12/15 10:15:00"));
    Run([&](ScriptedDesktop& d) {
      EXPECT_TRUE(d.notices.empty());
      d.SetNow(At("2026/12/15 10:15:02"));
      d.FireTimer();
      // A later period ends as well.
      d.SetNow(At("2026/12/15 10:16:03"));
      if (!d.Line().Closed()) d.FireTimer();
    });
    std::vector<std::string> texts;
    for (const MessageCall& notice : desktop.notices) {
      EXPECT_EQ(notice.title, desktop.lineTitle);
      texts.push_back(notice.text);
    }
    if (std::string(c.endless) == "1" && !c.notices.empty()) {
      EXPECT_EQ(texts, (std::vector<std::string>{"期間が終わりました（完了 1 回）",
                                                 "期間が終わりました（完了 2 回）"}));
    } else {
      EXPECT_EQ(texts, c.notices) << c.endless << c.endMessageOn << c.endNotice;
    }
    EXPECT_EQ(desktop.messages.size(), c.boxes);
  }
}

}  // namespace

}  // namespace morvane
