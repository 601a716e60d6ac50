/*
 * Tests that the Qt timer driver calls TimerFired again and again while armed, goes quiet after
 * Disarm, and starts a whole new interval when Arm is called while it is already running.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "QtTimerDriver.h"

namespace morvane {

namespace {

struct CountingEvents : port::TimerEvents {
  int fired = 0;
  void TimerFired() override { ++fired; }
};

TEST(QtTimerDriverTest, FiresRepeatedlyUntilDisarmed) {
  CountingEvents events;
  QtTimerDriver timer(events);
  timer.Arm(1);
  // A 1 ms timer gets up to five seconds to fire three times. After Disarm, a 30 ms pause must not
  // add a single call.
  EXPECT_TRUE(QTest::qWaitFor([&] { return events.fired >= 3; }, 5000));
  timer.Disarm();
  const int fired = events.fired;
  QTest::qWait(30);
  EXPECT_EQ(events.fired, fired);
}

// A timer never fires early, so only the margin before the re-arm matters.
TEST(QtTimerDriverTest, ArmingAgainStartsAFullInterval) {
  CountingEvents events;
  QtTimerDriver timer(events);
  QElapsedTimer clock;
  clock.start();
  timer.Arm(1000);
  QTest::qWait(400);
  const qint64 rearmedAt = clock.elapsed();
  timer.Arm(1000);
  ASSERT_LT(rearmedAt, 1000) << "too slow a machine to tell";
  EXPECT_TRUE(QTest::qWaitFor([&] { return events.fired > 0; }, 5000));
  // If the re-arm did not restart the interval, the first arm would still fire near 1000 ms. With
  // rearmedAt at 400, for example, that is well short of the 1350 ms this check requires.
  EXPECT_GE(clock.elapsed(), rearmedAt + 950) << "fired on the first interval";
}

}  // namespace

}  // namespace morvane
