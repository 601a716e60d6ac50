// The tooltip over the line: shown with the time left, refreshed each second
// while shown, and nothing running while it is not.
#include "ProgramFixture.h"

namespace morvane {

namespace {

// The clock sits 230 ms before a new second, with 41:23.230 left of a one-hour period ending at
// 15:00.
class ToolTipTest : public ProgramTest {
 protected:
  ToolTipTest() {
    WriteSettings({{"Start", "2026/12/15 14:00:00"}, {"Timer", "3600"}, {"EndlessTrue", "0"}});
    desktop.SetNow(At("2026/12/15 14:18:36", 770));
  }
};

// The refresh timer is armed only while the tooltip shows: its first wait runs to the next whole
// second, 230 ms, then each wait is 1000 ms. A refresh already queued when the tooltip hides
// formats nothing.
TEST_F(ToolTipTest, ShowsTheTimeLeftAndRefreshesAsEachSecondBegins) {
  Run([&](ScriptedDesktop& d) {
    EXPECT_FALSE(d.ToolTipTimer().Armed()) << "nobody hovers yet";
    EXPECT_EQ(d.ToolTipTimer().ArmCount(), 0);
    const int tickArms = d.TickTimer().ArmCount();

    d.Line().Hover();
    EXPECT_EQ(d.Line().ToolTipText(), "残り 41:24（15:00 終了）");
    ASSERT_TRUE(d.ToolTipTimer().Armed());
    EXPECT_EQ(d.ToolTipTimer().Interval(), 230) << "the next second begins in 230 ms";

    d.Advance(230);
    d.ToolTipTimer().Fire();
    EXPECT_EQ(d.Line().ToolTipText(), "残り 41:23（15:00 終了）");
    EXPECT_EQ(d.ToolTipTimer().Interval(), 1000);
    d.Advance(1000);
    d.ToolTipTimer().Fire();
    EXPECT_EQ(d.Line().ToolTipText(), "残り 41:22（15:00 終了）");
    EXPECT_EQ(d.TickTimer().ArmCount(), tickArms) << "the tick's timer is left alone";

    d.Line().Leave();
    EXPECT_FALSE(d.ToolTipTimer().Armed());
    const int texts = d.Line().ToolTipTexts();
    d.Advance(1000);
    d.ToolTipTimer().Fire();  // a refresh already queued when the tooltip went
    d.FireTimer();
    EXPECT_EQ(d.Line().ToolTipTexts(), texts) << "nothing is formatted while hidden";
  });
  EXPECT_TRUE(desktop.errors.empty());
}

// Hiding twice with nothing shown leaves the timer unarmed, formats no text and does not stop the
// tick.
TEST_F(ToolTipTest, HiddenWithNothingShownIsHarmless) {
  Run([&](ScriptedDesktop& d) {
    d.Line().Leave();
    d.Line().Leave();
    EXPECT_FALSE(d.ToolTipTimer().Armed());
    EXPECT_EQ(d.Line().ToolTipTexts(), 0);
    d.FireTimer();
    EXPECT_FALSE(d.Line().Closed());
  });
  EXPECT_TRUE(desktop.errors.empty());
}

// A second hover formats the text anew from the clock two seconds later and leaves the refresh
// running.
TEST_F(ToolTipTest, ShownAgainWhileShownGivesTheTextAgain) {
  Run([&](ScriptedDesktop& d) {
    d.Line().Hover();
    d.Advance(2000);
    d.Line().Hover();  // the pointer moved along the line
    EXPECT_EQ(d.Line().ToolTipTexts(), 2);
    EXPECT_EQ(d.Line().ToolTipText(), "残り 41:22（15:00 終了）");
    EXPECT_TRUE(d.ToolTipTimer().Armed());
  });
}

// At 15:00:00.300, before the tick has started the next endless period, the tooltip already counts
// it: 59:59.700 left rounds up to 1:00:00, ending at 16:00 with one completed. The tick then
// changes nothing shown.
TEST_F(ToolTipTest, FollowsCommandsAndEndlessRestarts) {
  Run([&](ScriptedDesktop& d) {
    d.Line().Hover();
    d.PressShortcut('E');  // endless on
    d.ToolTipTimer().Fire();
    EXPECT_EQ(d.Line().ToolTipText(), "残り 41:24（15:00 終了）完了 0 回");
    d.SetNow(At("2026/12/15 15:00:00", 300));
    d.ToolTipTimer().Fire();  // before the tick has moved the start on
    EXPECT_EQ(d.Line().ToolTipText(), "残り 1:00:00（16:00 終了）完了 1 回");
    d.FireTimer();
    d.ToolTipTimer().Fire();
    EXPECT_EQ(d.Line().ToolTipText(), "残り 1:00:00（16:00 終了）完了 1 回");
  });
}

// Closing disarms the refresh, and a queued firing afterwards formats no text.
TEST_F(ToolTipTest, ClosingStopsTheRefresh) {
  Run([&](ScriptedDesktop& d) {
    d.Line().Hover();
    d.PressShortcut('X');
    EXPECT_FALSE(d.ToolTipTimer().Armed());
    const int texts = d.Line().ToolTipTexts();
    d.ToolTipTimer().Fire();
    EXPECT_EQ(d.Line().ToolTipTexts(), texts);
  });
}

}  // namespace

}  // namespace morvane
