#include <gtest/gtest.h>

#include "Win32Desktop.h"

namespace morvane {

namespace {

// The tests run with TZ=Europe/Berlin (see CMakeLists.txt), which Wine
// takes for the system's time zone: one hour ahead of UTC in winter, two in
// summer, switching at 01:00 UTC.
TEST(Win32DesktopTest, ZoneOffsetFollowsDaylightSavingTime) {
  struct Case {
    const char* name;
    int64_t utcMSecs;
    int64_t offsetMSecs;
  };
  constexpr int64_t Hour = 3'600'000;
  const Case cases[] = {
      {"2026/01/15 12:00 UTC", 1'768'478'400'000, Hour},
      {"2026/07/15 12:00 UTC", 1'784'116'800'000, 2 * Hour},
      {"a millisecond before summer time", 1'774'745'999'999, Hour},
      {"summer time begins", 1'774'746'000'000, 2 * Hour},
      {"a millisecond before winter time", 1'792'889'999'999, 2 * Hour},
      {"winter time begins", 1'792'890'000'000, Hour},
  };
  Win32Desktop desktop;
  for (const Case& c : cases) {
    EXPECT_EQ(desktop.ZoneOffsetMSecs(c.utcMSecs), c.offsetMSecs) << c.name;
  }
}

// On the tests' X server a window manager's taskbar takes the bottom of
// the one screen.
TEST(Win32DesktopTest, TheDisplayWithItsWorkArea) {
  Win32Desktop desktop;
  const std::vector<port::Display>& displays = desktop.Displays();
  ASSERT_EQ(displays.size(), 1u);
  const port::Display& display = displays[0];
  EXPECT_TRUE(display.primary);
  EXPECT_EQ(display.name.rfind("\\\\.\\DISPLAY", 0), 0u) << display.name;
  const port::Rect& screen = display.screen;
  const port::Rect& work = display.workArea;
  EXPECT_EQ(screen.left, 0);
  EXPECT_EQ(screen.top, 0);
  EXPECT_GT(screen.right, 0);
  EXPECT_GT(screen.bottom, 0);
  EXPECT_EQ(work.left, screen.left);
  EXPECT_EQ(work.top, screen.top);
  EXPECT_EQ(work.right, screen.right);
  EXPECT_LT(work.bottom, screen.bottom) << "less the taskbar";
  EXPECT_GT(work.bottom, work.top);
}

}  // namespace

}  // namespace morvane
