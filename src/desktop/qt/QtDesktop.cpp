#include "QtDesktop.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QSystemTrayIcon>
#include <QUrl>
#include <utility>

#include "DeferredStartDialog.h"
#include "EndSignals.h"
#include "LayerLine.h"
#include "LinuxProcess.h"
#include "ModalBoxes.h"
#include "QtDisplays.h"
#include "QtLineWindow.h"
#include "QtTimerDriver.h"

namespace morvane {

namespace {

QString ToPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

QtDesktop::QtDesktop(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)),
      displays_(std::make_unique<QtDisplays>()),
      layerLine_(LayerLine::Choose()) {
  // The loop ends with the line alone; a hidden line (no length left) and a
  // closing message box must not end it.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  if (layerLine_) layerLine_->DescribeDisplays(*displays_);
}

QtDesktop::~QtDesktop() = default;

int64_t QtDesktop::UtcMSecs() { return QDateTime::currentMSecsSinceEpoch(); }

int64_t QtDesktop::ZoneOffsetMSecs(int64_t utcMSecs) {
  return int64_t{QDateTime::fromMSecsSinceEpoch(utcMSecs).offsetFromUtc()} * 1000;
}

void QtDesktop::ShowMessage(const std::string& title, const std::string& text) {
  ShowMessageBox(line_, title, text);
}

void QtDesktop::ShowError(const std::string& title, const std::string& text) {
  ShowErrorBox(line_, title, text);
}

std::string QtDesktop::InputBox(const std::string& title, const std::string& prompt,
                                const std::string& defaultText) {
  return AskText(line_, title, prompt, defaultText);
}

std::optional<uint32_t> QtDesktop::ChooseColor(uint32_t initialBgr) {
  return AskColor(line_, initialBgr);
}

const std::vector<port::Display>& QtDesktop::Displays() { return displays_->All(); }

std::string QtDesktop::ProgramFilePath() { return linuxprocess::ProgramFile(); }

std::string QtDesktop::UserSettingsFolder() { return linuxprocess::UserSettings(); }

std::vector<std::string> QtDesktop::Arguments() { return arguments_; }

bool QtDesktop::TrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void QtDesktop::Notify(const std::string& title, const std::string& text) {
  const QString summary = QString::fromStdString(title);
  const QString body = QString::fromStdString(text);
  // Without a notification service the tray icon's own message serves,
  // when it shows; without either there is nowhere to say it.
  const auto fromTray = [object = lineObject_, line = lineWindow_, summary, body] {
    if (QSystemTrayIcon* tray = object ? line->ShownTrayIcon() : nullptr) {
      tray->showMessage(summary, body);
    }
  };
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    fromTray();
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"),
      QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
  call << summary << 0U << QString() << summary << body << QStringList() << QVariantMap() << -1;
  // Asynchronous: the line goes on while a service starts or fails to.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                   [fromTray](QDBusPendingCallWatcher* finished) {
                     if (finished->isError()) fromTray();
                     finished->deleteLater();
                   });
}

void QtDesktop::OpenDocument(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(ToPath(path)));
}

std::unique_ptr<port::TimerDriver> QtDesktop::CreateTimer(port::TimerEvents& events) {
  return std::make_unique<QtTimerDriver>(events);
}

std::unique_ptr<port::LineWindow> QtDesktop::CreateLineWindow(port::LineWindowEvents& events,
                                                              const std::string& title) {
  auto closed = [this] {
    lineClosed_ = true;
    // exit, not quit: quit would first try to close every window.
    QCoreApplication::exit(0);
  };
  std::unique_ptr<DesktopLine> line;
  if (layerLine_) {
    line = layerLine_->CreateWindow(*displays_, events, closed);
  } else {
    line = std::make_unique<QtLineWindow>(events, QString::fromStdString(title), closed);
  }
  line_ = &line->BoxOwner();
  lineObject_ = &line->Object();
  lineWindow_ = line.get();
  // The system's requests to end close the line as any close from outside.
  endSignals_.reset();  // one set of handlers at a time
  endSignals_ = std::make_unique<EndSignals>(
      [object = QPointer<QObject>(&line->Object()), window = line.get()] {
        if (object) window->Close();
      });
  return line;
}

std::unique_ptr<port::StartDialogWindow> QtDesktop::CreateStartDialog(
    const port::StartDialogLayout& layout, port::StartDialogEvents& events) {
  return std::make_unique<DeferredStartDialog>(layout, events, line_);
}

void QtDesktop::RunMessageLoop() {
  if (!lineClosed_) QApplication::exec();
}

}  // namespace morvane
