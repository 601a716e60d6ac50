// The switches of the tray icon, click-through and the end notice: their
// keys, the greying that keeps the line reachable, and their coupling.
#include "ProgramFixture.h"

namespace {

// Menu positions of the three switches, after the taskbar button's.
constexpr int TrayIconEntry = 18;
constexpr int ClickThroughEntry = 19;
constexpr int EndNoticeEntry = 20;

constexpr int TrayIconAction = static_cast<int>(Command::ToggleTrayIcon);
constexpr int ClickThroughAction = static_cast<int>(Command::ToggleClickThrough);

class TrayTest : public ProgramTest {
 protected:
  // All fifteen keys, as a version without these switches wrote them.
  void WriteClassicSettings(const std::map<std::string, std::string>& extra = {}) {
    std::map<std::string, std::string> values{{"Start", "2026/12/15 10:00:00"},
                                              {"Timer", "3600"},
                                              {"HorizontalTrue", "1"},
                                              {"VectorTrue", "1"},
                                              {"DialogMessageTrue", "0"},
                                              {"DialogMessage", "x"},
                                              {"Width", "1"},
                                              {"Height", "1"},
                                              {"Top", "100"},
                                              {"Left", "100"},
                                              {"EndlessTrue", "1"},
                                              {"EndlessCounter", "0"},
                                              {"ContinueTrue", "1"},
                                              {"Color", "255"},
                                              {"IconTrue", "1"}};
    for (const auto& [key, value] : extra) values[key] = value;
    WriteSettings(values);
  }
};

TEST_F(TrayTest, AFileOfAnEarlierVersionStaysByteForByte) {
  WriteClassicSettings();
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
    WriteClassicSettings();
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

TEST_F(TrayTest, ClickThroughFromTheFileNeedsATrayIconInATrayAndElseStartsOffSilently) {
  const struct {
    bool trayAvailable;
    const char* trayIcon;
    bool clickThrough;
  } cases[] = {
      {true, "1", true},
      {false, "1", false},
      {true, "0", false},
  };
  for (const auto& c : cases) {
    WriteClassicSettings({{"TrayIcon", c.trayIcon}, {"ClickThrough", "1"}});
    desktop.trayAvailable = c.trayAvailable;
    Run([&](ScriptedDesktop& d) {
      EXPECT_EQ(d.Line().ClickThrough(), c.clickThrough) << c.trayAvailable << c.trayIcon;
      EXPECT_EQ(d.ActionAt(ClickThroughAction).checked, c.clickThrough);
      EXPECT_EQ(d.ActionAt(TrayIconAction).enabled, c.trayAvailable);
    });
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_TRUE(desktop.errors.empty());
    EXPECT_EQ(Stored("ClickThrough"), c.clickThrough ? "1" : "0");
    EXPECT_EQ(Stored("TrayIcon"), c.trayIcon);
  }
}

}  // namespace
