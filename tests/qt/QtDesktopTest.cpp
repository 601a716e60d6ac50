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

  qtport::QtDesktop desktop;
  FakeLineEvents events;
  QObject watchdogContext;
  bool watchdogFired = false;
};

// Local time as the zone in TZ gives it, the way the line reads it.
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
  // How far Now() is from UTC shifted by offsetSeconds, in milliseconds.
  [[nodiscard]] qint64 DistanceFrom(int offsetSeconds) {
    const port::LocalDateTime n = desktop.Now();
    const QDateTime now(QDate(n.year, n.month, n.day),
                        QTime(n.hour, n.minute, n.second, n.millisecond), Qt::UTC);
    return std::abs(now.msecsTo(QDateTime::currentDateTimeUtc().addSecs(offsetSeconds)));
  }

  const QByteArray savedZone = qgetenv("TZ");
};

TEST_F(QtDesktopClockTest, NowFollowsAZoneChangeWithinASecond) {
  SetZone("UTC0");
  QDeadlineTimer deadline(3000);
  while (DistanceFrom(0) > 100 && !deadline.hasExpired()) QThread::msleep(10);
  EXPECT_LE(DistanceFrom(0), 100);

  SetZone("JST-9");
  QElapsedTimer changed;
  changed.start();
  while (DistanceFrom(9 * 3600) > 100 && changed.elapsed() < 3000) QThread::msleep(10);
  EXPECT_LE(DistanceFrom(9 * 3600), 100);
  // Generous for a loaded machine; the offset is looked up once a second.
  EXPECT_LT(changed.elapsed(), 2000);
}

TEST_F(QtDesktopTest, WorkAreaHasExclusiveRightAndBottom) {
  // The offscreen platform's one screen is 800 x 800 with nothing docked.
  EXPECT_EQ(desktop.WorkArea(), (port::Rect{0, 0, 800, 800}));
}

TEST_F(QtDesktopTest, DisplaysNameTheScreensAndTheirWorkAreas) {
  const std::vector<port::Display> displays = desktop.Displays();
  ASSERT_EQ(displays.size(), 1u);
  const port::Display& screen = displays[0];
  EXPECT_TRUE(screen.primary);
  EXPECT_EQ(screen.screen, (port::Rect{0, 0, 800, 800}));
  EXPECT_EQ(screen.workArea, desktop.WorkArea());
  EXPECT_EQ(desktop.WorkAreaOf(screen.name), screen.workArea);
  EXPECT_EQ(desktop.WorkAreaOf("no such screen"), std::nullopt);
}

TEST_F(QtDesktopTest, LoopEndsWhenTheLineCloses) {
  const auto line = desktop.CreateLineWindow(events, "Morvane");
  line->SetBounds({0, 0, 10, 1});
  line->Show();
  QTimer::singleShot(0, dynamic_cast<QWidget*>(line.get()), [&] { line->Close(); });
  Watchdog();
  desktop.RunMessageLoop();
  EXPECT_FALSE(watchdogFired);
  EXPECT_EQ(events.closeQueries, 1);
}

TEST_F(QtDesktopTest, EndSignalsCloseTheLineOnceFromTheLoop) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    qtport::QtDesktop program;  // one program per signal
    FakeLineEvents lineEvents;
    const auto line = program.CreateLineWindow(lineEvents, "Morvane");
    line->Show();
    QTimer::singleShot(0, dynamic_cast<QWidget*>(line.get()), [&] {
      std::raise(signal);
      EXPECT_EQ(lineEvents.closeQueries, 0) << "nothing runs inside the handler";
      std::raise(signal);  // a second one while the first waits
    });
    Watchdog();
    program.RunMessageLoop();
    EXPECT_FALSE(watchdogFired) << signal;
    EXPECT_EQ(lineEvents.closeQueries, 1) << signal;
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
