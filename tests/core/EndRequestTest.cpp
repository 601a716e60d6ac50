// The desktop asks the program to end at any moment (a signal, the window
// manager's close, a log-off), and the line goes on being a window at every
// moment of its own: the settings are saved once, and a line without length
// is placed, never closed or shown afresh.
#include <filesystem>

#include "ProgramFixture.h"
#include "line/LineTimer.h"

namespace {

TEST_F(ProgramTest, EndRequestsArrivingTogetherSaveOnce) {
  Run([this](ScriptedDesktop& d) {
    d.PressShortcut('E');
    // A signal, then the window manager's close and a second signal, all
    // passed on by the desktop before the window is gone.
    d.Line().Events().CloseQuery();
    ASSERT_EQ(Stored("EndlessTrue"), "0");
    WriteSettings({{"EndlessTrue", "1"}});  // a second save would overwrite this
    d.Line().Events().CloseQuery();
    d.CloseFromOutside();
    d.FireTimer();
  });
  EXPECT_EQ(Stored("EndlessTrue"), "1");
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(ProgramTest, EndRequestUnderAnyBoxSavesWhatCameBeforeAndEndsQuietly) {
  struct Case {
    const char* name;
    char key;
  };
  const Case cases[] = {{"version message", 'V'},
                        {"period prompt", 'T'},
                        {"thickness prompt", 'W'},
                        {"start dialog", 'S'}};
  for (const Case& c : cases) {
    std::filesystem::remove(IniPath());
    ScriptedDesktop d;
    d.programFilePath = desktop.programFilePath;
    d.SetNow(desktop.NowMSecs());
    d.onMessage = [&d] { d.CloseFromOutside(); };
    d.onInput = [&d] { d.CloseFromOutside(); };
    d.inputAnswers = {"5"};
    d.onStartDialog = [&d](ScriptedStartDialog& dialog) {
      d.CloseFromOutside();
      dialog.ClickNow();
      dialog.ClickOk();
    };
    Program program(d, ProgramTitle(d.programFilePath));
    d.script = [&](ScriptedDesktop& desktop) {
      desktop.PressShortcut('Z');
      desktop.PressShortcut(c.key);
      EXPECT_TRUE(program.Line().Closed()) << c.name;
    };
    EXPECT_EQ(program.Run(), 0) << c.name;
    EXPECT_EQ(d.Line().CloseRequests(), 1) << c.name;
    EXPECT_TRUE(d.errors.empty()) << c.name;
    EXPECT_FALSE(d.Timer().Armed()) << c.name;
    EXPECT_EQ(Stored("HorizontalTrue"), "0") << c.name;
    EXPECT_EQ(Stored("Timer"), "3600") << c.name << ": the answer came after the end";
    EXPECT_EQ(Stored("Height"), "1") << c.name << ": the answer came after the end";
  }
}

TEST_F(ProgramTest, PeriodEndPlacesAnEmptyLineAndLeavesTheWindowAlone) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"},
                 {"Timer", "1800"},
                 {"EndlessTrue", "1"},
                 {"IconTrue", "0"}});
  Run([&](ScriptedDesktop& d) {
    d.SetNow(At("2026/12/15 10:30:00"));
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds().width, 0) << "the tick that finds the period over";
    EXPECT_FALSE(d.Line().Closed());
    // The desktop may report the line focused again; only the first
    // activation is the window's own, so the taskbar is left as it is.
    d.Line().ShowTaskbarButton(true);
    d.Line().Events().Activated();
    EXPECT_EQ(d.Line().TaskbarButton(), true);
    d.FireTimer();
    EXPECT_EQ(d.Line().Bounds().width, 1920) << "the next period";
  });
  EXPECT_EQ(Stored("EndlessCounter"), "1");
}

}  // namespace
