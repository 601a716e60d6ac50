#include "QtRemoteChannel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtEndian>
#include <cstdio>

#include "line/RemoteCommand.h"

namespace {

const QString ObjectPath = QStringLiteral("/io/morvane/Morvane");
const QString Interface = QStringLiteral("io.morvane.Morvane");

QString ServiceName(const std::string& address) {
  // A bus name's element may not begin with a digit.
  return Interface + ".i" + QString::fromStdString(address);
}

void Log(const char* what) { std::fprintf(stderr, "Morvane: %s\n", what); }

// ---- the session bus ----

// The commands as methods for gdbus and busctl, each the message of its
// command-line words; Command takes a message as the command line sends it.
class BusObject final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "io.morvane.Morvane")

 public:
  explicit BusObject(port::RemoteEvents& events) : events_(events) {}

 public slots:
  QString Command(const QString& message) {
    const QByteArray bytes = message.toUtf8();
    if (static_cast<std::size_t>(bytes.size()) > RemoteMessageLimit) {
      Log("dropped an oversized command");
      sendErrorReply(QDBusError::LimitsExceeded, QStringLiteral("message too large"));
      return {};
    }
    return QString::fromStdString(events_.MessageReceived(bytes.toStdString()));
  }
  void Restart() { Run("--restart"); }
  void Period(int seconds) { Run("--period\n" + std::to_string(seconds)); }
  void Hourly() { Run("--hourly"); }
  void Endless(bool on) { Run(on ? "--endless\non" : "--endless\noff"); }
  void End() { Run("--end"); }
  void Quit() { Run("--quit"); }
  QString Status() { return Run("--status"); }
  QString StatusJson() { return Run("--status\n--json"); }

 private:
  QString Run(const std::string& message) {
    const std::optional<RemoteReply> reply = DecodeReply(events_.MessageReceived(message));
    if (!reply || reply->exitCode != RemoteDone) {
      sendErrorReply(QDBusError::InvalidArgs,
                     QString::fromStdString(reply ? reply->output : std::string()));
      return {};
    }
    return QString::fromStdString(reply->output);
  }

  port::RemoteEvents& events_;
};

class BusService final : public port::RemoteService {
 public:
  BusService(port::RemoteEvents& events, QString name) : object_(events), name_(std::move(name)) {}
  ~BusService() override {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(name_);
    bus.unregisterObject(ObjectPath);
  }

  [[nodiscard]] bool Register() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(ObjectPath, &object_, QDBusConnection::ExportAllSlots)) return false;
    if (bus.registerService(name_)) return true;
    bus.unregisterObject(ObjectPath);
    return false;
  }

 private:
  BusObject object_;
  QString name_;
};

// ---- the local socket ----

// $XDG_RUNTIME_DIR is the user's own (0700) by the desktop's rules; the
// folder in it is made owner-only too, and the socket 0600.
QString SocketPath(const std::string& address) {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) return {};
  const QString folder = QFile::decodeName(runtime) + "/morvane";
  if (!QDir().mkpath(folder) ||
      !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
    return {};
  }
  return folder + "/" + QString::fromStdString(address);
}

// A frame: the length as 4 bytes, big-endian, then the bytes.
QByteArray Frame(const std::string& text) {
  QByteArray frame(4, '\0');
  qToBigEndian<quint32>(static_cast<quint32>(text.size()), frame.data());
  return frame + QByteArray::fromStdString(text);
}

enum class FrameState { Incomplete, Complete, TooLarge };

FrameState ReadFrame(const QByteArray& buffer, std::string& text) {
  if (buffer.size() < 4) return FrameState::Incomplete;
  const quint32 length = qFromBigEndian<quint32>(buffer.constData());
  if (length > RemoteMessageLimit) return FrameState::TooLarge;
  if (static_cast<quint32>(buffer.size()) < 4 + length) return FrameState::Incomplete;
  text = buffer.mid(4, static_cast<qsizetype>(length)).toStdString();
  return FrameState::Complete;
}

// The socket's permissions keep others out; the peer's own credentials say
// so again, whatever the folder's state.
bool FromThisUser(const QLocalSocket& socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                    &credentials, &size) == 0 &&
         credentials.uid == getuid();
}

class SocketService final : public port::RemoteService {
 public:
  explicit SocketService(port::RemoteEvents& events) : events_(events) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
      while (QLocalSocket* socket = server_.nextPendingConnection()) Accept(socket);
    });
  }

  [[nodiscard]] bool Listen(const QString& path) {
    if (!server_.listen(path)) {
      if (server_.serverError() != QAbstractSocket::AddressInUseError) return false;
      // A socket that nobody answers on is left over from a copy that crashed.
      QLocalSocket probe;
      probe.connectToServer(path);
      if (probe.waitForConnected(RemoteReplyTimeoutMs)) return false;
      QLocalServer::removeServer(path);
      if (!server_.listen(path)) return false;
    }
    // Qt's owner-only socket is 0700; a socket needs no execute bit.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  }

 private:
  void Accept(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!FromThisUser(*socket)) {
      Log("refused a command from another user");
      socket->abort();
      return;
    }
    // A caller that sends no whole message in time is cut off.
    QTimer::singleShot(RemoteReplyTimeoutMs, socket, [socket] { socket->abort(); });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
      QByteArray& buffer = buffers_[socket];
      buffer += socket->readAll();
      std::string message;
      switch (ReadFrame(buffer, message)) {
        case FrameState::Incomplete: return;
        case FrameState::TooLarge: Log("dropped an oversized command"); break;
        case FrameState::Complete: {
          buffers_.remove(socket);
          // The command may end the line: the socket must outlive it.
          const QPointer<QLocalSocket> alive(socket);
          const std::string reply = events_.MessageReceived(message);
          if (!alive) return;
          socket->write(Frame(reply));
          socket->flush();
          socket->disconnectFromServer();
          return;
        }
      }
      buffers_.remove(socket);
      socket->abort();
    });
    QObject::connect(socket, &QObject::destroyed, &server_,
                     [this, socket] { buffers_.remove(socket); });
  }

  port::RemoteEvents& events_;
  QLocalServer server_;
  QHash<QLocalSocket*, QByteArray> buffers_;
};

port::RemoteAnswer SendOverSocket(const QString& path, const std::string& message,
                                  int32_t timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
    return {port::Delivery::NoServer, {}};
  }
  socket.write(Frame(message));
  QByteArray buffer;
  std::string reply;
  while (socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    buffer += socket.readAll();
    if (ReadFrame(buffer, reply) == FrameState::Complete) {
      return {port::Delivery::Answered, reply};
    }
  }
  return {port::Delivery::NoAnswer, {}};
}

}  // namespace

std::unique_ptr<port::RemoteService> QtRemoteChannel::Serve(const std::string& address,
                                                            port::RemoteEvents& events) {
  if (QDBusConnection::sessionBus().isConnected()) {
    auto service = std::make_unique<BusService>(events, ServiceName(address));
    if (service->Register()) return service;
    return nullptr;
  }
  const QString path = SocketPath(address);
  if (path.isEmpty()) return nullptr;
  auto service = std::make_unique<SocketService>(events);
  if (service->Listen(path)) return service;
  return nullptr;
}

port::RemoteAnswer QtRemoteChannel::Send(const std::string& address, const std::string& message,
                                         int32_t timeoutMs) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    const QString path = SocketPath(address);
    if (path.isEmpty()) return {port::Delivery::NoServer, {}};
    return SendOverSocket(path, message, timeoutMs);
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall(ServiceName(address), ObjectPath, Interface, "Command");
  call << QString::fromStdString(message);
  const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1) {
    return {port::Delivery::Answered, reply.arguments().front().toString().toStdString()};
  }
  const QString error = reply.errorName();
  if (error == "org.freedesktop.DBus.Error.ServiceUnknown" ||
      error == "org.freedesktop.DBus.Error.NameHasNoOwner") {
    return {port::Delivery::NoServer, {}};
  }
  return {port::Delivery::NoAnswer, {}};
}

#include "QtRemoteChannel.moc"
