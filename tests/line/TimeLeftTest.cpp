// The tooltip's text for given clocks.
#include <gtest/gtest.h>

#include "line/TimeLeft.h"
#include "time/MSecs.h"

namespace morvane {

namespace {

// Builds a start value as a long double of milliseconds, the type the start field of
// DescribeTimeLeft's argument takes; now is passed as the integer sum directly.
long double DateTimeMSecs(const std::string& text, int64_t extraMSecs = 0) {
  return static_cast<long double>(DateTimeTextToMSecs(text) + extraMSecs);
}

// Each case feeds DescribeTimeLeft one clock and checks both the text and the wait until it
// changes. Time left is rounded up to the whole second: at 14:18:36.770 with the end at 15:00:00,
// 41:23.230 remain, shown as 41:24, and the text changes in 230 ms. The end is shown to the
// minute, so a 14:00:30 start with one hour still reads 15:00 while 41:53 remain. Endless, a clock
// two periods past the counted one adds them: count 3 becomes 5 and the end moves to 17:00.
TEST(TimeLeftTest, TimeLeftAndEndForGivenClocks) {
  struct Case {
    const char* what;
    std::string now;
    int64_t nowExtra;
    std::string start;
    int64_t periodSeconds;
    bool endless;
    int32_t count;
    std::string text;
    // Milliseconds until the text would next differ; 1000 when now falls on a whole second, 999 at
    // 14:59:59.001.
    int32_t changesInMSecs;
  };
  const std::string day = "2026/12/15 ";
  const Case cases[] = {
      {"minutes", day + "14:18:37", 0, day + "14:00:00", 3600, 0, 0, "残り 41:23（15:00 終了）",
       1000},
      {"a second begun counts whole", day + "14:18:36", 770, day + "14:00:00", 3600, 0, 0,
       "残り 41:24（15:00 終了）", 230},
      {"hours", day + "14:18:37", 0, day + "14:00:00", 3 * 3600, 0, 0, "残り 2:41:23（17:00 終了）",
       1000},
      {"ends tomorrow", day + "14:18:37", 0, day + "14:00:00", 12 * 3600, 0, 0,
       "残り 11:41:23（12/16 02:00 終了）", 1000},
      {"days", day + "14:18:37", 0, day + "14:00:00", 49 * 3600, 0, 0,
       "残り 2日 0:41:23（12/17 15:00 終了）", 1000},
      {"ends next year", day + "14:18:37", 0, day + "14:00:00", 30 * 86400, 0, 0,
       "残り 29日 23:41:23（2027/01/14 14:00 終了）", 1000},
      {"the minute in which it ends", day + "14:18:37", 0, day + "14:00:30", 3600, 0, 0,
       "残り 41:53（15:00 終了）", 1000},
      {"endless, with the periods completed", day + "14:18:37", 0, day + "14:00:00", 3600, 1, 3,
       "残り 41:23（15:00 終了）完了 3 回", 1000},
      {"endless, none completed yet", day + "14:18:37", 0, day + "14:00:00", 3600, 1, 0,
       "残り 41:23（15:00 終了）完了 0 回", 1000},
      {"endless, over before the tick moved on", day + "16:18:37", 0, day + "14:00:00", 3600, 1, 3,
       "残り 41:23（17:00 終了）完了 5 回", 1000},
      {"start ahead", day + "14:18:37", 0, day + "14:30:00", 3600, 0, 0,
       "開始まで 11:23（14:30 開始、15:30 終了）", 1000},
      {"start ahead on another day, endless", day + "14:18:37", 0, "2026/12/16 09:00:00", 3600, 1,
       2, "開始まで 18:41:23（12/16 09:00 開始、12/16 10:00 終了）完了 2 回", 1000},
      {"the last second", day + "14:59:59", 1, day + "14:00:00", 3600, 0, 0,
       "残り 0:01（15:00 終了）", 999},
      {"the end", day + "15:00:00", 0, day + "14:00:00", 3600, 0, 0, "残り 0:00（15:00 終了）",
       1000},
      {"over, the program about to end", day + "15:00:05", 0, day + "14:00:00", 3600, 0, 0,
       "残り 0:00（15:00 終了）", 1000},
      {"no period", day + "14:18:37", 0, day + "14:00:00", 0, 1, 0, "停止中（期間 0 秒）", 1000},
      {"a negative period", day + "14:18:37", 0, day + "14:00:00", -5, 0, 0, "停止中（期間 -5 秒）",
       1000},
  };
  for (const Case& c : cases) {
    const TimeLeft left =
        DescribeTimeLeft({.now = DateTimeTextToMSecs(c.now) + c.nowExtra,
                          .start = DateTimeMSecs(c.start),
                          .period = static_cast<long double>(c.periodSeconds) * 1000,
                          .endless = c.endless,
                          .endlessCount = c.count});
    EXPECT_EQ(left.text, c.text) << c.what;
    EXPECT_EQ(left.changesInMSecs, c.changesInMSecs) << c.what;
  }
}

// CountdownText takes whole seconds: under an hour m:ss, under a day h:mm:ss, then a day count in
// front. For the largest, 2,000,000,000 s is 23148 days (1,999,987,200 s) plus 12,800 s, which is
// 3:33:20.
TEST(TimeLeftTest, CountdownSwitchesFormAtTheHourAndTheDay) {
  EXPECT_EQ(CountdownText(0), "0:00");
  EXPECT_EQ(CountdownText(3599), "59:59");
  EXPECT_EQ(CountdownText(3600), "1:00:00");
  EXPECT_EQ(CountdownText(86'399), "23:59:59");
  EXPECT_EQ(CountdownText(86'400), "1日 0:00:00");
  EXPECT_EQ(CountdownText(2'000'000'000), "23148日 3:33:20");  // the longest period
}

}  // namespace

}  // namespace morvane
