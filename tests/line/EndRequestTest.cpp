// The line goes on being a window at every moment of its own: a line
// without length is placed, never closed or shown afresh.
#include "ProgramFixture.h"

namespace morvane {

namespace {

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

}  // namespace morvane
