#include <gtest/gtest.h>

#include "Win32TimerDriver.h"

namespace morvane {

namespace {

struct Ticks : port::TimerEvents {
  int fired = 0;
  void TimerFired() override { ++fired; }
};

// Runs this thread's messages for a while, as the program's loop would.
void RunMessages(DWORD msecs) {
  const ULONGLONG end = GetTickCount64() + msecs;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

TEST(Win32TimerDriverTest, FiresOnlyWhileArmed) {
  Ticks ticks;
  Win32TimerDriver timer(ticks);
  RunMessages(100);
  EXPECT_EQ(ticks.fired, 0) << "not armed yet";

  timer.Arm(10);
  RunMessages(300);
  EXPECT_GT(ticks.fired, 0);

  timer.Disarm();
  RunMessages(20);  // one may have been queued already
  const int fired = ticks.fired;
  RunMessages(200);
  EXPECT_EQ(ticks.fired, fired) << "disarmed";

  // Arming again replaces the interval and starts it anew.
  timer.Arm(10);
  timer.Arm(60'000);
  RunMessages(200);
  EXPECT_EQ(ticks.fired, fired);
}

TEST(Win32TimerDriverTest, TwoTimersRunApart) {
  Ticks fast;
  Ticks idle;
  Win32TimerDriver fastTimer(fast);
  Win32TimerDriver idleTimer(idle);
  fastTimer.Arm(10);
  idleTimer.Arm(60'000);
  RunMessages(200);
  EXPECT_GT(fast.fired, 0);
  EXPECT_EQ(idle.fired, 0);
}

}  // namespace

}  // namespace morvane
