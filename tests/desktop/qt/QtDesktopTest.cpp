#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "FakeLineEvents.h"
#include "ModalDriver.h"
#include "QtDesktop.h"
#include "TempDir.h"

namespace morvane {

namespace {

class QtDesktopTest : public ::testing::Test {
 protected:
  // Ends a loop that would otherwise never end, and tells.
  void Watchdog() {
    QTimer::singleShot(5000, &watchdogContext, [this] {
      watchdogFired = true;
      QCoreApplication::exit(1);
    });
  }

  QtDesktop desktop;
  FakeLineEvents events;
  QObject watchdogContext;
  bool watchdogFired = false;
};

// The zone in TZ, read afresh at every lookup: the core decides how often.
class QtDesktopClockTest : public QtDesktopTest {
 protected:
  ~QtDesktopClockTest() override { SetZone(savedZone); }

  static void SetZone(const QByteArray& zone) {
    if (zone.isNull()) {
      qunsetenv("TZ");
    } else {
      qputenv("TZ", zone);
    }
  }

  const QByteArray savedZone = qgetenv("TZ");
};

TEST_F(QtDesktopClockTest, GivesUtcAndTheOffsetOfTheZoneInForceNow) {
  const int64_t before = QDateTime::currentMSecsSinceEpoch();
  const int64_t utc = desktop.UtcMSecs();
  EXPECT_GE(utc, before);
  EXPECT_LE(utc, QDateTime::currentMSecsSinceEpoch());

  SetZone("UTC0");
  EXPECT_EQ(desktop.ZoneOffsetMSecs(utc), 0);
  SetZone("JST-9");
  EXPECT_EQ(desktop.ZoneOffsetMSecs(utc), 9 * 3'600'000);
  // Daylight saving by the moment asked about: Central Europe in January
  // and in July 2026.
  SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(desktop.ZoneOffsetMSecs(1'768'478'400'000), 3'600'000);
  EXPECT_EQ(desktop.ZoneOffsetMSecs(1'784'116'800'000), 7'200'000);
}

TEST_F(QtDesktopTest, DisplaysNameTheScreensAndTheirWorkAreas) {
  const std::vector<port::Display>& displays = desktop.Displays();
  ASSERT_EQ(displays.size(), 1u);
  const port::Display& screen = displays[0];
  EXPECT_TRUE(screen.primary);
  // The offscreen platform's one screen is 800 x 800 with nothing docked;
  // right and bottom are exclusive.
  EXPECT_EQ(screen.screen, (port::Rect{0, 0, 800, 800}));
  EXPECT_EQ(screen.workArea, (port::Rect{0, 0, 800, 800}));
  // The tick reads the list many times a second: it is the one kept, not a
  // copy made for each call.
  EXPECT_EQ(&desktop.Displays(), &displays);
}

TEST_F(QtDesktopTest, LoopEndsWhenTheLineCloses) {
  const auto line = desktop.CreateLineWindow(events, "Morvane");
  line->SetBounds({0, 0, 10, 1});
  line->Show();
  QTimer::singleShot(0, dynamic_cast<QWidget*>(line.get()), [&] { line->Close(); });
  Watchdog();
  desktop.RunMessageLoop();
  EXPECT_FALSE(watchdogFired);
  EXPECT_EQ(events.closeRequests, 1);
}

TEST_F(QtDesktopTest, EndSignalsCloseTheLineOnceFromTheLoop) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    QtDesktop program;  // one program per signal
    FakeLineEvents lineEvents;
    const auto line = program.CreateLineWindow(lineEvents, "Morvane");
    line->Show();
    QTimer::singleShot(0, dynamic_cast<QWidget*>(line.get()), [&] {
      std::raise(signal);
      EXPECT_EQ(lineEvents.closeRequests, 0) << "nothing runs inside the handler";
      std::raise(signal);  // a second one while the first waits
    });
    Watchdog();
    program.RunMessageLoop();
    EXPECT_FALSE(watchdogFired) << signal;
    EXPECT_EQ(lineEvents.closeRequests, 1) << signal;
  }
}

TEST_F(QtDesktopTest, LoopDoesNotStartForALineClosedBefore) {
  const auto line = desktop.CreateLineWindow(events, "Morvane");
  line->Show();
  line->Close();
  Watchdog();
  desktop.RunMessageLoop();
  EXPECT_FALSE(watchdogFired);
}

// With the line hidden for want of length, the box is the last window to
// close; that must not end the program.
TEST_F(QtDesktopTest, ClosingABoxWhileTheLineIsHiddenKeepsTheLoop) {
  const auto line = desktop.CreateLineWindow(events, "Morvane");
  auto* lineWidget = dynamic_cast<QWidget*>(line.get());
  line->SetBounds({0, 0, 0, 1});
  line->Show();
  bool ranAfterBox = false;
  ModalDriver closeBox([](QWidget& box) { static_cast<QDialog&>(box).accept(); });
  QTimer::singleShot(0, lineWidget, [&] {
    desktop.ShowMessage("Morvane", "time is up");
    QTimer::singleShot(100, lineWidget, [&] {
      ranAfterBox = true;
      line->Close();
    });
  });
  Watchdog();
  desktop.RunMessageLoop();
  EXPECT_TRUE(closeBox.Acted());
  EXPECT_TRUE(ranAfterBox);
  EXPECT_FALSE(watchdogFired);
}

}  // namespace

}  // namespace morvane
