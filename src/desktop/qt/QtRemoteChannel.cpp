#include "QtRemoteChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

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

// Plain sockets watched by Qt's notifiers: Qt's own local sockets would load
// QtNetwork and the libraries it needs into every copy, for a channel that
// most copies never use.

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  [[nodiscard]] int Get() const { return fd_; }
  [[nodiscard]] bool Valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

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

std::optional<sockaddr_un> SocketAddress(const QByteArray& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) {
    return std::nullopt;
  }
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  return address;
}

const sockaddr* Generic(const sockaddr_un& address) {
  return reinterpret_cast<const sockaddr*>(&address);
}

// A non-blocking socket connected to path; none when nobody listens there.
Descriptor ConnectTo(const QByteArray& path, int32_t timeoutMs) {
  const std::optional<sockaddr_un> address = SocketAddress(path);
  if (!address) return Descriptor();
  Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // A listener whose backlog is full keeps the caller waiting, this long.
  const timeval wait{timeoutMs / 1000, timeoutMs % 1000 * 1000};
  if (!fd.Valid() || setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) != 0 ||
      connect(fd.Get(), Generic(*address), sizeof *address) != 0 ||
      fcntl(fd.Get(), F_SETFL, O_NONBLOCK) != 0) {
    return Descriptor();
  }
  return fd;
}

// Waits until fd has one of events, or the deadline passed (false).
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline) {
  pollfd watched{fd, events, 0};
  for (;;) {
    const int result = poll(&watched, 1, static_cast<int>(deadline.remainingTime()));
    if (result > 0) return true;
    if (result == 0 || errno != EINTR) return false;
  }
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
bool FromThisUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == getuid();
}

// One caller of the running copy: its message in, the reply out, and gone.
// A child of the service, so that it goes with it.
class Caller final : public QObject {
 public:
  Caller(QObject* service, port::RemoteEvents& events, int fd)
      : QObject(service),
        events_(events),
        fd_(fd),
        reading_(fd, QSocketNotifier::Read),
        writing_(fd, QSocketNotifier::Write) {
    writing_.setEnabled(false);
    connect(&reading_, &QSocketNotifier::activated, this, &Caller::Read);
    connect(&writing_, &QSocketNotifier::activated, this, &Caller::Write);
    // A caller that sends no whole message in time, or reads no reply, is
    // cut off.
    QTimer::singleShot(RemoteReplyTimeoutMs, this, &Caller::Finish);
  }

 private:
  void Read() {
    std::array<char, 4096> chunk{};
    const ssize_t got = read(fd_.Get(), chunk.data(), chunk.size());
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) {
      Finish();
      return;
    }
    in_.append(chunk.data(), got);
    std::string message;
    switch (ReadFrame(in_, message)) {
      case FrameState::Incomplete: return;
      case FrameState::TooLarge:
        Log("dropped an oversized command");
        Finish();
        return;
      case FrameState::Complete: {
        reading_.setEnabled(false);
        // The command may end the line, and the service with it.
        const QPointer<Caller> alive(this);
        const std::string reply = events_.MessageReceived(message);
        if (!alive) return;
        out_ = Frame(reply);
        Write();
        return;
      }
    }
  }

  void Write() {
    while (!out_.isEmpty()) {
      const ssize_t sent =
          send(fd_.Get(), out_.constData(), static_cast<std::size_t>(out_.size()), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent < 0 && errno == EAGAIN) {
        writing_.setEnabled(true);
        return;
      }
      if (sent < 0) break;
      out_.remove(0, sent);
    }
    Finish();
  }

  void Finish() {
    reading_.setEnabled(false);
    writing_.setEnabled(false);
    deleteLater();
  }

  port::RemoteEvents& events_;
  Descriptor fd_;
  QSocketNotifier reading_;
  QSocketNotifier writing_;
  QByteArray in_;
  QByteArray out_;
};

class SocketService final : public port::RemoteService {
 public:
  explicit SocketService(port::RemoteEvents& events) : events_(events) {}
  ~SocketService() override {
    if (listening_) unlink(path_.constData());
  }

  [[nodiscard]] bool Listen(const QString& path) {
    path_ = QFile::encodeName(path);
    const std::optional<sockaddr_un> address = SocketAddress(path_);
    if (!address || !listener_.Valid()) return false;
    if (bind(listener_.Get(), Generic(*address), sizeof *address) != 0) {
      if (errno != EADDRINUSE) return false;
      // A socket that nobody answers on is left over from a copy that crashed.
      if (ConnectTo(path_, RemoteReplyTimeoutMs).Valid()) return false;
      unlink(path_.constData());
      if (bind(listener_.Get(), Generic(*address), sizeof *address) != 0) return false;
    }
    listening_ = true;
    if (chmod(path_.constData(), 0600) != 0 || listen(listener_.Get(), SOMAXCONN) != 0) {
      return false;
    }
    accepting_ = std::make_unique<QSocketNotifier>(listener_.Get(), QSocketNotifier::Read);
    QObject::connect(accepting_.get(), &QSocketNotifier::activated, &callers_,
                     [this] { Accept(); });
    return true;
  }

 private:
  void Accept() {
    for (;;) {
      const int fd = accept4(listener_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (!FromThisUser(fd)) {
        Log("refused a command from another user");
        close(fd);
        continue;
      }
      new Caller(&callers_, events_, fd);
    }
  }

  port::RemoteEvents& events_;
  Descriptor listener_{socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
  QByteArray path_;
  bool listening_ = false;
  // Owns the callers of the moment; declared after the listener, so they
  // go first.
  QObject callers_;
  std::unique_ptr<QSocketNotifier> accepting_;
};

port::RemoteAnswer SendOverSocket(const QString& path, const std::string& message,
                                  int32_t timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  const Descriptor fd = ConnectTo(QFile::encodeName(path), timeoutMs);
  if (!fd.Valid()) return {port::Delivery::NoServer, {}};
  QByteArray out = Frame(message);
  while (!out.isEmpty()) {
    if (!WaitFor(fd.Get(), POLLOUT, deadline)) return {port::Delivery::NoAnswer, {}};
    const ssize_t sent =
        send(fd.Get(), out.constData(), static_cast<std::size_t>(out.size()), MSG_NOSIGNAL);
    if (sent < 0 && errno != EAGAIN && errno != EINTR) return {port::Delivery::NoAnswer, {}};
    if (sent > 0) out.remove(0, sent);
  }
  QByteArray buffer;
  std::string reply;
  std::array<char, 4096> chunk{};
  while (WaitFor(fd.Get(), POLLIN, deadline)) {
    const ssize_t got = read(fd.Get(), chunk.data(), chunk.size());
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got <= 0) break;
    buffer.append(chunk.data(), got);
    const FrameState state = ReadFrame(buffer, reply);
    if (state == FrameState::Complete) return {port::Delivery::Answered, reply};
    if (state == FrameState::TooLarge) break;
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
