// The least a line can be in Qt: a frameless, stay-on-top window of a given
// size with a pop-up menu of 26 entries, and nothing else. Measured beside
// the program by the benchmark script. Ctrl+X quits.
//
//   bare_window_qt LEFT TOP WIDTH HEIGHT [INTERVAL_MS PERIOD_MS]
//
// With an interval, a timer shrinks the window as the line shrinks over a
// period that began at the start: every INTERVAL_MS it computes the length
// and places the window, which Qt passes on to X only when it changed.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cmath>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 5 && args.size() != 7) return 2;
  QWidget line(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  line.setWindowTitle(QStringLiteral("bare_window"));
  QPalette palette = line.palette();
  palette.setColor(QPalette::Window, Qt::red);
  line.setPalette(palette);
  line.setAutoFillBackground(true);
  auto* menu = new QMenu(&line);
  for (int i = 0; i < 26; ++i) menu->addAction(QStringLiteral("タイマー設定 %1(&T)").arg(i));
  auto* quit = new QAction(QStringLiteral("終了(&X)"), &line);
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  QObject::connect(quit, &QAction::triggered, &application, &QCoreApplication::quit);
  line.addAction(quit);
  line.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&line, &QWidget::customContextMenuRequested,
                   [&](const QPoint& at) { menu->exec(line.mapToGlobal(at)); });
  const int left = args[1].toInt();
  const int top = args[2].toInt();
  const int extent = args[3].toInt();
  const int thickness = args[4].toInt();
  line.setGeometry(left, top, extent, thickness);
  line.show();

  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);  // as the program's timer
  QElapsedTimer clock;
  if (args.size() == 7) {
    const double period = args[6].toDouble();
    clock.start();
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const double left_over = 1.0 - std::fmod(clock.elapsed(), period) / period;
      const int length = std::max(1, static_cast<int>(std::lround(extent * left_over)));
      line.setGeometry(left, top, length, thickness);
    });
    tick.start(args[5].toInt());
  }
  return QApplication::exec();
}
