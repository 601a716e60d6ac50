// The least a line can be in Qt: a frameless, stay-on-top window of a given
// size with a pop-up menu of 26 entries, and nothing else. Measured beside
// the program by the benchmark script. Ctrl+X quits.
//
//   bare_window LEFT TOP WIDTH HEIGHT
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 5) return 2;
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
  line.setGeometry(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
  line.show();
  return QApplication::exec();
}
