#include "SessionBusChannel.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QVariantList>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "SessionBusCall.h"
#include "port/RemoteProtocol.h"
#include "text/Texts.h"

namespace morvane::sessionbus {

namespace {

const QString BusName = QStringLiteral("org.freedesktop.DBus");
const QString BusPath = QStringLiteral("/org/freedesktop/DBus");

// The address as the environment gives it now (libdbus keeps the first it
// read for its session bus).
QString SessionBusAddress() { return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); }

// The line's way to one follower on the bus: signals addressed to its
// connection alone. The bus holds what the follower has not read yet, and
// drops a follower that leaves; the line holds nothing.
class BusFollower final : public port::RemoteFollower {
 public:
  BusFollower(const QDBusConnection& bus, const QString& follower)
      : bus_(bus),
        follower_(follower),
        watcher_(follower, bus, QDBusServiceWatcher::WatchForUnregistration) {
    QObject::connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered,
                     [this] { gone_ = true; });
  }

  bool Pass(const std::string& line) override {
    return !gone_ && Signal(ChangedSignal, {QString::fromStdString(line)});
  }
  void End() override {
    if (!gone_) (void)Signal(EndedSignal, {});
  }

 private:
  bool Signal(const char* member, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createTargetedSignal(follower_, ObjectPath, Interface,
                                                             QString::fromLatin1(member));
    signal.setArguments(arguments);
    return bus_.send(signal);
  }

  QDBusConnection bus_;
  QString follower_;
  QDBusServiceWatcher watcher_;
  bool gone_ = false;
};

}  // namespace

// The commands as methods for gdbus and busctl, each sending the message
// that its command line sends; Command takes a message as the command line
// sends it.
class BusObject final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "io.morvane.Morvane")

 public:
  explicit BusObject(port::RemoteEvents& events) : events_(events) {}

 public slots:
  QString Command(const QString& message) {
    const QByteArray bytes = message.toUtf8();
    if (static_cast<std::size_t>(bytes.size()) > RemoteMessageLimit) {
      events_.Noted(port::RemoteNote::Oversized);
      sendErrorReply(QDBusError::LimitsExceeded,
                     QString::fromUtf8(texts::commandLine::BusMessageTooLarge));
      return {};
    }
    return QString::fromStdString(events_.MessageReceived(bytes.toStdString(), Follower()));
  }
  void Restart() { Run({.verb = RemoteVerb::Restart}); }
  void Period(int seconds) { Run({.verb = RemoteVerb::Period, .period = seconds}); }
  void Hourly() { Run({.verb = RemoteVerb::Hourly}); }
  void Endless(bool on) { Run({.verb = RemoteVerb::Endless, .endlessOn = on}); }
  void End() { Run({.verb = RemoteVerb::End}); }
  void Quit() { Run({.verb = RemoteVerb::Quit}); }
  QString Status() { return Run({.verb = RemoteVerb::Status}); }
  QString StatusJson() { return Run({.verb = RemoteVerb::Status, .json = true}); }

 private:
  QString Run(const RemoteRequest& request) {
    const std::optional<RemoteReply> reply =
        DecodeReply(events_.MessageReceived(RemoteMessage(request), Follower()));
    if (!reply || reply->exitCode != RemoteDone) {
      sendErrorReply(QDBusError::InvalidArgs,
                     QString::fromStdString(reply ? reply->output : std::string()));
      return {};
    }
    return QString::fromStdString(reply->output);
  }

  // The way to the caller of the method being served.
  port::MakeFollower Follower() {
    return [bus = connection(), caller = message().service()] {
      return std::make_unique<BusFollower>(bus, caller);
    };
  }

  port::RemoteEvents& events_;
};

// Both ends live on the GUI thread: the background connect posts its
// result there, and finds the service gone or not.
struct BusService::Link {
  BusService* service = nullptr;
};

BusService::BusService(port::RemoteEvents& events, const std::string& address)
    : events_(events),
      object_(std::make_unique<BusObject>(events)),
      serviceName_(QString::fromStdString(ServiceName(address))),
      link_(std::make_shared<Link>(Link{this})) {
  connect(&check_, &QTimer::timeout, this, &BusService::Check);
}

BusService::~BusService() {
  link_->service = nullptr;
  // No call that waits for the bus: a wedged bus would hold the quit. The
  // name goes with the connection.
  Disconnect();
}

void BusService::Start() {
  if (started_ || SessionBusAddress().isEmpty()) return;
  started_ = true;
  Connect();
}

void BusService::Connect() {
  if (connecting_) return;
  connecting_ = true;
  const QString name = QStringLiteral("morvane-remote-%1").arg(++attempts_);
  // Connecting waits for the bus, which may hang: never on the GUI thread.
  std::thread([name, address = SessionBusAddress(), link = link_] {
    const bool connected = QDBusConnection::connectToBus(address, name).isConnected();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [name, connected, link] {
          if (link->service != nullptr) {
            link->service->Connected(name, connected);
          } else {
            QDBusConnection::disconnectFromBus(name);
          }
        },
        Qt::QueuedConnection);
  }).detach();
}

void BusService::Connected(const QString& connectionName, bool connected) {
  connecting_ = false;
  if (!connected) {
    QDBusConnection::disconnectFromBus(connectionName);
    // A bus that was there comes back (restarted, or woken); an address
    // that never led to a bus is left alone.
    if (served_) QTimer::singleShot(ReconnectDelayMSecs, this, &BusService::Connect);
    return;
  }
  served_ = true;
  connectionName_ = connectionName;
  QDBusConnection bus(connectionName_);
  if (!bus.registerObject(ObjectPath, object_.get(), QDBusConnection::ExportAllSlots)) {
    Lost();
    return;
  }
  // In the queue behind an owner of the name (an older connection of this
  // copy that the bus has not dropped yet), the bus hands the name on.
  QDBusMessage request =
      QDBusMessage::createMethodCall(BusName, BusPath, BusName, QStringLiteral("RequestName"));
  request << serviceName_ << 0u;
  bus.send(request);
  check_.start(CheckIntervalMSecs);
}

void BusService::Check() {
  if (checking_ || connectionName_.isEmpty()) return;
  checking_ = true;
  const QDBusMessage ping = QDBusMessage::createMethodCall(
      BusName, BusPath, QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection(connectionName_).asyncCall(ping, CheckTimeoutMSecs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, connection = connectionName_](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            checking_ = false;
            if (finished->isError() && connection == connectionName_) Lost();
          });
}

void BusService::Lost() {
  events_.Noted(port::RemoteNote::BusLost);
  Disconnect();
  Connect();
}

void BusService::Disconnect() {
  check_.stop();
  if (connectionName_.isEmpty()) return;
  QDBusConnection(connectionName_).unregisterObject(ObjectPath);
  QDBusConnection::disconnectFromBus(connectionName_);
  connectionName_.clear();
}

}  // namespace morvane::sessionbus

#include "SessionBusChannel.moc"
