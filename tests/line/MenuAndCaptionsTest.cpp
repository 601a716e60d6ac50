// The command table, the pop-up menu, and the captions the settings compose.
#include <set>

#include "ProgramFixture.h"

namespace morvane {

namespace {

TEST_F(ProgramTest, MenuHoldsTheCommandsInNineGroups) {
  Run([&](ScriptedDesktop& d) {
    const std::vector<port::MenuEntry>& menu = d.Line().PopupMenu();
    ASSERT_EQ(menu.size(), 31u);
    const std::set<int> separators = {6, 8, 10, 14, 16, 20, 24, 26, 29};
    // The eighteen commands of earlier versions in the order of the action
    // list, in their groups; the monitor command, listed behind them, sits with
    // orientation and direction, and the three switches of the tray and the
    // notice, listed last, form a group of their own after the look's.
    const std::string keys = "SUTAR6EZDMIOWCHVPXN";
    const int commands[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  18, 9,
                            10, 11, 12, 19, 20, 21, 13, 14, 15, 16, 17};
    int next = 0;
    for (int position = 1; position <= 31; ++position) {
      const port::MenuEntry& entry = menu[static_cast<std::size_t>(position) - 1];
      if (separators.count(position)) {
        EXPECT_FALSE(entry.has_value()) << position;
        continue;
      }
      ASSERT_TRUE(entry.has_value()) << position;
      const int command = commands[next++];
      EXPECT_EQ(*entry, command) << position;
      const ScriptedAction& action = d.Line().Actions()[static_cast<std::size_t>(command)];
      if (command >= static_cast<int>(keys.size())) {
        EXPECT_EQ(action.shortcutKey, 0) << position;
        continue;
      }
      const char key = keys[static_cast<std::size_t>(command)];
      EXPECT_EQ(action.shortcutKey, key) << position;
      // The accelerator is the shortcut's key.
      EXPECT_NE(action.caption.find(std::string("(&") + key + ")"), std::string::npos)
          << action.caption;
    }
    EXPECT_EQ(next, 22);
    EXPECT_EQ(d.Line().Actions().size(), 22u);
    // Only the flags ever show a check mark; all of them are off but the
    // tray icon's.
    for (char key : std::string("SUTAR6ZDOWHVPXN")) {
      EXPECT_FALSE(d.ActionByKey(key).checked) << key;
    }
    EXPECT_TRUE(d.ActionAt(19).checked);
    EXPECT_FALSE(d.ActionAt(20).checked);
    EXPECT_FALSE(d.ActionAt(21).checked);
  });
}

TEST_F(ProgramTest, FixedCaptionsOfTheCommands) {
  Run([&](ScriptedDesktop& d) {
    const std::pair<char, const char*> fixed[] = {
        {'A', "タイマー設定／再スタート(&A)"},
        {'R', "再スタート(&R)"},
        {'6', "60分エンドレスタイマー(&6)"},
        {'E', "エンドレス(&E)"},
        {'M', "終了時メッセージ(&M)"},
        {'I', "アイコン表示(&I)"},
        {'O', "カラー設定(&O)"},
        {'W', "ラインの太さ(&W)"},
        {'C', "終了後もタイマーを続ける(&C)"},
        {'H', "ヘルプ(&H)"},
        {'V', "バージョン(&V)"},
        {'P', "タイマー終了(&P)"},
        {'X', "終了(&X)"},
        {'N', "モニター(&N)"},
    };
    for (const auto& [key, caption] : fixed) EXPECT_EQ(d.ActionByKey(key).caption, caption);
    EXPECT_EQ(d.ActionAt(static_cast<int>(Command::ToggleTrayIcon)).caption,
              "通知領域アイコン(&Y)");
    EXPECT_EQ(d.ActionAt(static_cast<int>(Command::ToggleClickThrough)).caption,
              "クリック透過(&K)");
    EXPECT_EQ(d.ActionAt(static_cast<int>(Command::ToggleEndNotice)).caption, "期間終了を通知(&B)");
  });
}

TEST_F(ProgramTest, DurationCaptionNamesThePeriodInDaysHoursMinutesAndSeconds) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "タイマー設定 (&T)"},
      {-90061, "タイマー設定 (&T)"},
      {59, "タイマー設定 59秒(&T)"},
      {3600, "タイマー設定 1時間(&T)"},
      {5400, "タイマー設定 1時間30分(&T)"},
      {86400, "タイマー設定 1日(&T)"},
      {90061, "タイマー設定 1日1時間1分1秒(&T)"},
      {2'000'000'000, "タイマー設定 23148日3時間33分20秒(&T)"},
      {2'147'483'647, "タイマー設定 24855日3時間14分7秒(&T)"},
  };
  for (const auto& [period, caption] : cases) EXPECT_EQ(TimerCaption(period), caption) << period;
}

TEST_F(ProgramTest, ABareDateAsTheStartIsCompletedAtLaunch) {
  // A start at midnight may be written as the date alone.
  WriteSettings({{"Start", "2026/12/15"}, {"Timer", "86400"}});
  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(settings().start, "2026/12/15 00:00:00");
    EXPECT_EQ(d.ActionByKey('S').caption, "2026/12/15 00:00:00 スタート日時(&S)");
  });
  EXPECT_EQ(Stored("Start"), "2026/12/15 00:00:00");
}

TEST_F(ProgramTest, TheEndlessToggleResetsTheCounterBothWays) {
  Run([&](ScriptedDesktop& d) {
    for (const bool endless : {false, true}) {
      settings().endlessCount = 7;
      d.PressShortcut('E');
      EXPECT_EQ(settings().endless, endless);
      EXPECT_EQ(settings().endlessCount, 0) << "endless switched to " << int{endless};
    }
  });
  EXPECT_EQ(Stored("EndlessCounter"), "0");
}

}  // namespace

}  // namespace morvane
