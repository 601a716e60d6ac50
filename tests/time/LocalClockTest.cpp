// Local time from the port's UTC reading and zone offset, on the scripted
// desktop's clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ScriptedDesktop.h"
#include "time/LocalClock.h"
#include "time/MSecs.h"

namespace morvane {

namespace {

constexpr int64_t Hour = 3'600'000;

class LocalClockTest : public ::testing::Test {
 protected:
  LocalClockTest() { desktop.SetNow(DateTimeTextToMSecs("2026/03/29 00:59:00")); }

  ScriptedDesktop desktop;
  LocalClock clock{desktop};
};

TEST_F(LocalClockTest, ASampleIsTheLocalTimeExactToTheMillisecond) {
  desktop.Advance(((13 * 60 + 6) * 60 + 9) * 1000 + 789);  // from 00:59:00
  const int64_t expected = DateTimeTextToMSecs("2026/03/29 14:05:09") + 789;
  EXPECT_EQ(clock.Sample(), expected);
  EXPECT_EQ(clock.Today(), (port::CalendarDate{2026, 3, 29}));
  EXPECT_EQ(clock.TimeNow(),
            (port::TimeOfDay{.hour = 14, .minute = 5, .second = 9, .millisecond = 789}));
}

// The tick asks up to 500 times a second; the zone may cost a file check.
TEST_F(LocalClockTest, TheZoneIsLookedUpOnceAUtcMinute) {
  for (int sample = 0; sample < 3 * 30'000; ++sample) {
    ASSERT_EQ(clock.Sample(), desktop.NowMSecs());
    desktop.Advance(2);
  }
  EXPECT_EQ(desktop.ZoneLookups(), 3);
}

// Daylight saving begins at 01:00 UTC in much of Europe: the clock shows the
// new hour at the first sample after the transition, not a minute later.
TEST_F(LocalClockTest, ATransitionOnAWholeMinuteShowsAtOnce) {
  desktop.SetZoneOffset(Hour);
  desktop.SetNow(DateTimeTextToMSecs("2026/03/29 01:59:59") + 999);
  EXPECT_EQ(clock.Sample(), desktop.NowMSecs());
  desktop.Advance(1);
  desktop.SetZoneOffset(2 * Hour);
  EXPECT_EQ(clock.Sample(), DateTimeTextToMSecs("2026/03/29 03:00:00"));
}

TEST_F(LocalClockTest, AZoneChosenMidMinuteShowsFromTheNextMinute) {
  desktop.Advance(20'000);
  const int64_t before = clock.Sample();
  desktop.SetZoneOffset(-5 * Hour);
  EXPECT_EQ(clock.Sample(), before);
  desktop.Advance(40'000);
  EXPECT_EQ(clock.Sample(), desktop.NowMSecs());
  EXPECT_EQ(desktop.ZoneLookups(), 2);
}

// The user sets the clock: UTC itself moves, and is read afresh every time.
TEST_F(LocalClockTest, AClockSetByTheUserShowsAtOnce) {
  for (const int64_t step : {int64_t{-30'000}, int64_t{15'000}, 2 * Hour, -MSecsPerDay}) {
    desktop.Advance(step);
    EXPECT_EQ(clock.Sample(), desktop.NowMSecs()) << step;
  }
}

class FaultyClock : public port::Clock {
 public:
  FaultyClock(int64_t utc, int64_t offset) : utc_(utc), offset_(offset) {}
  int64_t UtcMSecs() override { return utc_; }
  int64_t ZoneOffsetMSecs(int64_t) override { return offset_; }

 private:
  int64_t utc_, offset_;
};

TEST(LocalClockRangeTest, AFaultyReadingStaysInsideTheValidRange) {
  constexpr int64_t Min = std::numeric_limits<int64_t>::min();
  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  struct Case {
    int64_t utc, offset, value;
  };
  const Case cases[] = {
      {.utc = Min, .offset = Min, .value = MinMSecs},
      {.utc = Max, .offset = Max, .value = MaxMSecs},
      {.utc = Max, .offset = Min, .value = MaxMSecs},
      {.utc = MinMSecs - MSecsOf1970 - 1, .offset = 0, .value = MinMSecs},
      {.utc = MaxMSecs - MSecsOf1970 - 9 * Hour, .offset = 9 * Hour, .value = MaxMSecs},
      {.utc = 0, .offset = 0, .value = MSecsOf1970},
  };
  for (const Case& c : cases) {
    FaultyClock faulty(c.utc, c.offset);
    EXPECT_EQ(LocalClock(faulty).Sample(), c.value) << c.utc << " " << c.offset;
  }
}

}  // namespace

}  // namespace morvane
