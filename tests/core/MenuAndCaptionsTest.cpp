// The command table, the pop-up menu, and the captions the settings compose.
#include <set>

#include "ProgramFixture.h"
#include "line/BoundSettings.h"

namespace {

// The 26 entries are 8 empty separator positions and 18 command indices 0 to 17 in order. The
// separators split the indices into nine groups of 5, 1, 1, 2, 1, 3, 1, 2 and 2. keys gives each
// index's shortcut; e.g. position 7 holds command 5, whose key is '6'.
TEST_F(ProgramTest, MenuHoldsTheEighteenCommandsInNineGroups) {
  Run([](ScriptedDesktop& d) {
    const std::vector<port::MenuEntry>& menu = d.Line().Menu();
    ASSERT_EQ(menu.size(), 26u);
    const std::set<int> separators = {6, 8, 10, 13, 15, 19, 21, 24};
    const char keys[] = "SUTAR6EZDMIOWCHVPX";
    int command = 0;
    for (int position = 1; position <= 26; ++position) {
      // Positions count from 1, hence the -1.
      const port::MenuEntry& entry = menu[static_cast<std::size_t>(position) - 1];
      if (separators.count(position)) {
        EXPECT_FALSE(entry.has_value()) << position;
        continue;
      }
      ASSERT_TRUE(entry.has_value()) << position;
      EXPECT_EQ(*entry, command) << position;
      const ScriptedAction& action = d.Line().Actions()[static_cast<std::size_t>(command)];
      EXPECT_EQ(action.shortcutKey, keys[command]) << position;
      // The accelerator is the shortcut's key.
      EXPECT_NE(action.caption.find(std::string("(&") + keys[command] + ")"), std::string::npos)
          << action.caption;
      ++command;
    }
    // All 18 indices were met, so each key in keys was checked against its caption.
    EXPECT_EQ(command, 18);
    // Only the four flags ever show a check mark.
    for (char key : std::string("SUTAR6ZDOWHVPX")) EXPECT_FALSE(d.ActionByKey(key).checked) << key;
  });
}

TEST_F(ProgramTest, FixedCaptionsOfTheCommands) {
  Run([](ScriptedDesktop& d) {
    const std::pair<char, const char*> fixed[] = {
        {'A', "タイマー設定／再スタート(&A)"}, {'R', "再スタート(&R)"},
        {'6', "60分エンドレスタイマー(&6)"},   {'E', "エンドレス(&E)"},
        {'M', "終了時メッセージ(&M)"},         {'I', "アイコン表示(&I)"},
        {'O', "カラー設定(&O)"},               {'W', "ラインの太さ(&W)"},
        {'C', "終了後もタイマーを続ける(&C)"}, {'H', "ヘルプ(&H)"},
        {'V', "バージョン(&V)"},               {'P', "タイマー終了(&P)"},
        {'X', "終了(&X)"},
    };
    for (const auto& [key, caption] : fixed) EXPECT_EQ(d.ActionByKey(key).caption, caption);
  });
}

// A period of 0 or below gives the bare caption. Otherwise the period is split into days, hours,
// minutes and seconds, and units that come to zero are left out. E.g. 2'000'000'000 is 23148 days
// (1'999'987'200 s) plus 12'800 s, which is 3 h 33 min 20 s. The last case is the largest int32_t.
// Each period is checked on the settings and on the T action, so setting the period must also
// update the action's caption.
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
  Run([&](ScriptedDesktop& d) {
    for (const auto& [period, caption] : cases) {
      Param->SetTimer(period);
      EXPECT_EQ(Param->TimerCaption(), caption) << period;
      EXPECT_EQ(d.ActionByKey('T').caption, caption) << period;
    }
  });
}

// A ten-character text is completed with " 00:00:00" whether it is a date or not, and an empty
// text stays empty. The S caption puts the start text before its fixed tail, so an empty start
// leaves the tail's leading space.
TEST_F(ProgramTest, StartSetterCompletesABareDate) {
  Run([](ScriptedDesktop& d) {
    Param->SetStart("2006/06/04");
    EXPECT_EQ(Param->GetStart(), "2006/06/04 00:00:00");
    EXPECT_EQ(d.ActionByKey('S').caption, "2006/06/04 00:00:00 スタート日時(&S)");
    Param->SetStart("abcdefghij");  // any text of ten characters
    EXPECT_EQ(Param->GetStart(), "abcdefghij 00:00:00");
    Param->SetStart("");
    EXPECT_EQ(Param->GetStart(), "");
    EXPECT_EQ(d.ActionByKey('S').caption, " スタート日時(&S)");
  });
}

// Setting the period or the endless flag clears the endless counter even when the value is the one
// already in force. Comparing ArmCount before and after shows that the timer is not armed again
// for an unchanged interval.
TEST_F(ProgramTest, SettersResetTheCounterEvenWithTheValueInForce) {
  Run([](ScriptedDesktop& d) {
    Param->SetEndlessCounter(7);
    Param->SetTimer(Param->GetTimer());
    EXPECT_EQ(Param->GetEndlessCounter(), 0);
    Param->SetEndlessCounter(7);
    Param->SetEndlessTrue(Param->GetEndlessTrue());
    EXPECT_EQ(Param->GetEndlessCounter(), 0);
    const int arms = d.Timer().ArmCount();
    Param->SetTimer(Param->GetTimer());
    EXPECT_EQ(d.Timer().ArmCount(), arms) << "an unchanged interval does not re-arm";
  });
}

}  // namespace
