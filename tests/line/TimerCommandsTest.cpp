// The timer commands, chosen by shortcut and from the menu.
#include "ProgramFixture.h"

namespace morvane {

namespace {

// Every period prompt must show exactly this text, whatever the period in force.
constexpr const char* PeriodPrompt = "秒単位で指定してください\r\n（2,000,000,000≒63年まで）";

// Each test starts from a settings file holding only Start, so the period, the endless switch and
// the clock come from the fixture's defaults.
class TimerCommandsTest : public ProgramTest {
 protected:
  TimerCommandsTest() {
    // Start 10:00, one hour, endless, now 10:15.
    WriteSettings({{"Start", "2026/12/15 10:00:00"}});
  }
};

// Only the twelfth answer is usable: letters, a sign, a space, a decimal point, a comma, a
// full-width digit, an empty answer, zero, all zeros and one past the ceiling are each refused
// without an error box, and the prompt comes back; a leading zero is accepted, so 01800 gives
// 1800.
TEST_F(TimerCommandsTest, PeriodPromptRefusesAnswersUntilOneIsUsable) {
  desktop.inputAnswers = {"abc", "+5", "-5", " 7",  "7.0",        "1,000",
                          "７",  "",   "0",  "000", "2000000001", "01800"};
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('T');
    EXPECT_EQ(settings().period, 1800);
    EXPECT_EQ(d.ActionByKey('T').caption, "タイマー設定 30分(&T)");
    EXPECT_TRUE(d.TickTimer().Armed());
    EXPECT_EQ(d.TickTimer().Interval(), 188);  // 187.5 ms per fifth of a pixel
    // Half the line is left, 15 of the 30 minutes being gone from a full length of 1920; 1,800,000
    // ms over 1920 pixels is 937.5 ms a pixel, and a fifth of that, 187.5, rounds up to the 188 ms
    // interval.
    EXPECT_EQ(d.Line().Bounds().width, 960);
  });
  ASSERT_EQ(desktop.inputCalls.size(), 12u);
  // A refused answer asks again with the same title and the period in force, 3600, as default,
  // since nothing changes until an answer is usable.
  for (const InputCall& call : desktop.inputCalls) {
    EXPECT_EQ(call.title, "タイマー設定 1時間");
    EXPECT_EQ(call.prompt, PeriodPrompt);
    EXPECT_EQ(call.defaultText, "3600");
  }
  EXPECT_TRUE(desktop.errors.empty());
  EXPECT_EQ(Stored("Timer"), "1800");
}

// The ceiling itself is accepted; in milliseconds it stays exact as a long double, and the caption
// spells it out in days, hours, minutes and seconds.
TEST_F(TimerCommandsTest, PeriodCeilingIsTwoBillionSeconds) {
  desktop.inputAnswers = {"2000000000"};
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('T');
    EXPECT_EQ(settings().period, 2'000'000'000);
    EXPECT_EQ(line().Model().PeriodMSecs(), 2'000'000'000'000.0L);
    EXPECT_EQ(d.ActionByKey('T').caption, "タイマー設定 23148日3時間33分20秒(&T)");
  });
}

// Whatever the answer, the period in force and Cancel included, the prompt
// resets the counter.
TEST_F(TimerCommandsTest, PeriodPromptResetsTheCounter) {
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    int32_t period;
  };
  const Case cases[] = {
      {"a new period", "1800", 1800},
      {"the period in force", "3600", 3600},
      {"Cancel", std::nullopt, 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.inputAnswers = {c.answer};
    Run([&](ScriptedDesktop& d) {
      // Seeded above zero so that the reset to 0 shows.
      settings().endlessCount = 7;
      const int arms = d.TickTimer().ArmCount();
      d.PressShortcut('T');
      EXPECT_EQ(settings().period, c.period);
      EXPECT_EQ(settings().endlessCount, 0);
      // The pause for the prompt re-arms the timer once; an unchanged
      // interval does not re-arm it again.
      if (c.period == 3600) {
        EXPECT_EQ(d.TickTimer().ArmCount(), arms + 1);
      }
    });
  }
}

// A period of -5 in the file is not usable, so Cancel is refused twice and the prompt returns
// until 60 is given; the title has nothing after its space, the -5 period having no caption.
TEST_F(TimerCommandsTest, CancelIsRefusedWhileTheCurrentPeriodIsNotUsable) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"}, {"Timer", "-5"}});
  desktop.inputAnswers = {std::nullopt, std::nullopt, "60"};
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('T');
    EXPECT_EQ(settings().period, 60);
  });
  EXPECT_EQ(desktop.inputCalls.size(), 3u);
  EXPECT_EQ(desktop.inputCalls[0].title, "タイマー設定 ");
}

// The A command gets an answer too large for any integer: one error box, the period and start
// unchanged, and the tick timer armed again so the line keeps moving.
TEST_F(TimerCommandsTest, NumberTooBigForAnyIntegerIsAnErrorAndTheLineGoesOn) {
  desktop.inputAnswers = {"99999999999999999999"};
  Run([&](ScriptedDesktop& d) {
    const int placements = d.Line().Placements();
    d.PressShortcut('A');
    EXPECT_EQ(settings().period, 3600);
    EXPECT_EQ(settings().start, "2026/12/15 10:00:00");
    EXPECT_TRUE(d.TickTimer().Armed()) << "the line must not freeze after the error";
    EXPECT_GT(d.Line().Placements(), placements) << "the tick after the prompt runs";
  });
  ASSERT_EQ(desktop.errors.size(), 1u);
  EXPECT_EQ(desktop.errors[0].title, "Morvane");
  EXPECT_EQ(desktop.errors[0].text, "'99999999999999999999' は整数ではありません.");
}

// The start is taken when the prompt closes, not when it opens: five seconds pass with it open, so
// 10:15 becomes 10:15:05 and the line is full again at 1920. The first answer is Cancel, which
// keeps the period at 3600 but still sets the start; menu entry 4 runs the same command.
TEST_F(TimerCommandsTest, TimeAndStartRestartsWhenTheUserAnswers) {
  desktop.inputAnswers = {std::nullopt, "1800"};
  desktop.onInput = [this] { desktop.Advance(5'000); };  // the prompt stands open a while
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('A');
    EXPECT_EQ(settings().period, 3600);
    EXPECT_EQ(settings().start, "2026/12/15 10:15:05");
    EXPECT_EQ(d.Line().Bounds().width, 1920);
    d.SetNow(At("2026/12/15 10:30:00"));
    d.ChooseMenuEntry(4);
    EXPECT_EQ(settings().period, 1800);
    EXPECT_EQ(settings().start, "2026/12/15 10:30:05");
  });
  EXPECT_EQ(desktop.inputCalls[0].title, "タイマー設定／再スタート");
}

// 15 minutes gone, a 10-minute period: the period is over at once.
TEST_F(TimerCommandsTest, PeriodShorterThanTheTimeGoneEndsThePeriodAtOnce) {
  // With the period already over, endless mode moves the start by whole periods: 10:00 plus 600 s
  // is 10:10, whose end at 10:20 is still ahead, and the count, reset to 0 by the prompt, becomes
  // 1.
  for (const bool endless : {true, false}) {
    SCOPED_TRACE(endless ? "endless" : "not endless");
    // std::to_string of a bool writes 1 or 0.
    WriteSettings({{"Start", "2026/12/15 10:00:00"}, {"EndlessTrue", std::to_string(endless)}});
    desktop.inputAnswers = {"600"};
    Run([&](ScriptedDesktop& d) {
      settings().endlessCount = 3;
      d.PressShortcut('T');
      // Endless, the next period follows; otherwise the program ends.
      EXPECT_EQ(d.Line().Closed(), endless == 0);
      if (endless) {
        EXPECT_EQ(settings().start, "2026/12/15 10:10:00");
        EXPECT_EQ(settings().endlessCount, 1);
      }
    });
    EXPECT_EQ(desktop.Line().CloseRequests(), 1);
    EXPECT_TRUE(desktop.errors.empty());
    EXPECT_EQ(Stored("Timer"), "600");
  }
}

// The launch is at 10:15:00.700. R sets the start to now and keeps the count; U goes back to the
// launch time, its milliseconds dropped, and resets the count. The width follows the time left: 55
// of 60 minutes of 1920 pixels is 1760.
TEST_F(TimerCommandsTest, ReStartAndLaunchTimeAsStart) {
  desktop.SetNow(At("2026/12/15 10:15:00", 700));
  Run([&](ScriptedDesktop& d) {
    settings().endlessCount = 3;
    d.SetNow(At("2026/12/15 10:20:00"));
    d.PressShortcut('R');
    EXPECT_EQ(settings().start, "2026/12/15 10:20:00");
    EXPECT_EQ(settings().endlessCount, 3);
    EXPECT_EQ(d.Line().Bounds().width, 1920);

    d.PressShortcut('U');
    EXPECT_EQ(settings().start, "2026/12/15 10:15:00");
    EXPECT_EQ(settings().endlessCount, 0);
    EXPECT_EQ(d.Line().Bounds().width, 1760);
  });
}

// Preset 6 sets an hourly endless period aligned to the full hour before now, switches the end
// message off and continuation on, and keeps the message text.
TEST_F(TimerCommandsTest, HourlyPresetAlignsToTheFullHour) {
  WriteSettings({{"Start", "2026/12/15 09:47:13"},
                 {"Timer", "90"},
                 {"EndlessTrue", "0"},
                 {"DialogMessageTrue", "1"},
                 {"ContinueTrue", "0"},
                 {"DialogMessage", "done"}});
  desktop.SetNow(At("2026/12/15 10:14:00"));
  Run([&](ScriptedDesktop& d) {
    d.SetNow(At("2026/12/15 10:15:00"));
    d.PressShortcut('6');
    EXPECT_EQ(settings().start, "2026/12/15 10:00:00");
    EXPECT_EQ(settings().period, 3600);
    EXPECT_EQ(settings().endMessageOn, 0);
    EXPECT_EQ(settings().endless, 1);
    EXPECT_EQ(settings().continueAfterEnd, 1);
    EXPECT_EQ(settings().endMessage, "done");
    // Whole hours from 2006/06/23 01:00 to 2026/12/15 10:00: 7480 days and 9 hours.
    EXPECT_EQ(settings().endlessCount, 179'529);
    d.FireTimer();
    // After a tick at 10:15, 45 of 60 minutes are left: 1920 × 45 / 60 = 1440.
    EXPECT_EQ(d.Line().Bounds().width, 1440);
  });
}

// An empty answer is accepted as the message text, unlike for the period.
TEST_F(TimerCommandsTest, EndlessModeAndEndMessageExcludeEachOther) {
  desktop.inputAnswers = {"", std::nullopt};
  Run([&](ScriptedDesktop& d) {
    settings().endlessCount = 2;
    d.PressShortcut('M');  // on: asks for the text, then endless goes off
    EXPECT_EQ(settings().endMessageOn, 1);
    EXPECT_EQ(settings().endMessage, "");
    EXPECT_EQ(settings().endless, 0);
    EXPECT_EQ(settings().endlessCount, 0);
    EXPECT_TRUE(d.ActionByKey('M').checked);
    EXPECT_FALSE(d.ActionByKey('E').checked);

    d.PressShortcut('M');  // off: no prompt, nothing else changes
    EXPECT_EQ(settings().endMessageOn, 0);
    EXPECT_EQ(settings().endless, 0);
    EXPECT_EQ(d.inputCalls.size(), 1u);

    settings().endMessage = "keep me";
    d.PressShortcut('M');  // on again, cancelled: the text stays
    EXPECT_EQ(settings().endMessage, "keep me");
    EXPECT_EQ(settings().endMessageOn, 1);

    d.PressShortcut('E');  // endless on switches the message off
    EXPECT_EQ(settings().endless, 1);
    EXPECT_EQ(settings().endMessageOn, 0);
    d.PressShortcut('E');  // and off leaves it off
    EXPECT_EQ(settings().endless, 0);
    EXPECT_EQ(settings().endMessageOn, 0);
  });
  EXPECT_EQ(desktop.inputCalls[0].title, "終了時メッセージ");
  EXPECT_EQ(desktop.inputCalls[0].prompt, "");
  EXPECT_EQ(desktop.inputCalls[0].defaultText, "時間がきました、お次は？");
}

// The answer comes five seconds after the period's end, so the end is handled once the prompt
// closes: the new message is shown in one box, the program closes once, and the switch is stored.
TEST_F(TimerCommandsTest, PeriodThatRunsOutUnderTheEndMessagePromptEndsTheProgram) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"}, {"EndlessTrue", "0"}});
  desktop.SetNow(At("2026/12/15 10:59:00"));
  desktop.onInput = [this] { desktop.SetNow(At("2026/12/15 11:00:05")); };  // typed slowly
  desktop.inputAnswers = {"see you"};
  Run([&](ScriptedDesktop& d) { d.PressShortcut('M'); });
  EXPECT_EQ(desktop.Line().CloseRequests(), 1);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "see you");
  EXPECT_TRUE(desktop.errors.empty());
  EXPECT_EQ(Stored("DialogMessageTrue"), "1");
}

// Exit keeps the continuation switch on, so the next run carries on from the stored start; P turns
// it off, so the run after that starts at its launch time.
TEST_F(TimerCommandsTest, ExitKeepsContinuationAndTimerEndSwitchesItOff) {
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('C');
    EXPECT_FALSE(d.ActionByKey('C').checked);
    d.PressShortcut('C');
    EXPECT_TRUE(d.ActionByKey('C').checked);
    d.PressShortcut('X');
    EXPECT_TRUE(d.Line().Closed());
  });
  EXPECT_EQ(Stored("ContinueTrue"), "1");

  desktop.SetNow(At("2026/12/15 10:20:00"));
  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(settings().start, "2026/12/15 10:00:00");  // continued
    d.PressShortcut('P');
  });
  EXPECT_EQ(Stored("ContinueTrue"), "0");

  desktop.SetNow(At("2026/12/15 10:25:00"));
  Run([&](ScriptedDesktop&) { EXPECT_EQ(settings().start, "2026/12/15 10:25:00"); });
}

}  // namespace

}  // namespace morvane
