#include "LocalSocketChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QtEndian>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "port/RemoteProtocol.h"

namespace morvane::localsocket {

Descriptor::Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) close(fd_);
}

bool IsPrivateFolder(const QByteArray& path) {
  struct stat status {};
  return lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == geteuid() && (status.st_mode & 07777) == 0700;
}

QByteArray SocketFolder(FolderUse use) {
  QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) {
    runtime = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
  }
  if (runtime.isEmpty() || !IsPrivateFolder(runtime)) return {};
  QByteArray folder = runtime + "/morvane";
  // mkdir makes no folder through a symbolic link; whatever stands there
  // already is checked, never changed.
  if (use == FolderUse::Serve && mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) return {};
  if (!IsPrivateFolder(folder)) return {};
  return folder;
}

namespace {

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
         credentials.uid == geteuid();
}

// One caller of the running copy: its message in, the reply out, and gone.
class Caller final : public QObject {
 public:
  Caller(QObject* owner, port::RemoteEvents& events, int fd)
      : QObject(owner),
        events_(events),
        fd_(fd),
        reading_(fd, QSocketNotifier::Read),
        writing_(fd, QSocketNotifier::Write) {
    writing_.setEnabled(false);
    connect(&reading_, &QSocketNotifier::activated, this, &Caller::Read);
    connect(&writing_, &QSocketNotifier::activated, this, &Caller::Write);
    // A caller that sends no whole message in time, or reads no reply, is
    // cut off.
    QTimer::singleShot(static_cast<int>(RemoteCommandDeadlineMSecs), this, &Caller::Finish);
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
        events_.Noted(port::RemoteNote::Oversized);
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

bool SameFile(const QByteArray& path, dev_t device, ino_t inode) {
  struct stat status {};
  return lstat(path.constData(), &status) == 0 && status.st_dev == device && status.st_ino == inode;
}

}  // namespace

SocketService::SocketService(port::RemoteEvents& events, const QByteArray& folder,
                             const std::string& address, std::function<void()> serving)
    : events_(events),
      path_(folder + "/" + QByteArray::fromStdString(address)),
      serving_(std::move(serving)) {
  const QByteArray lockPath = path_ + ".lock";
  lock_ = Descriptor(
      open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
  resume_.setSingleShot(true);
  connect(&resume_, &QTimer::timeout, this, [this] {
    outOfDescriptors_ = false;
    ResumeAccepting();
  });
  if (!lock_.Valid()) {
    serving_();
    return;
  }
  if (TakeAddress()) return;
  events_.Noted(port::RemoteNote::AnotherCopyServes);
  connect(&retry_, &QTimer::timeout, this, [this] {
    if (!TakeAddress()) return;
    retry_.stop();
    events_.Noted(port::RemoteNote::TookOver);
  });
  retry_.start(TakeOverRetryMSecs);
}

SocketService::~SocketService() {
  accepting_.reset();
  listener_ = Descriptor();
  // Only the socket this copy made: a newer copy's stays.
  if (device_ != 0 || inode_ != 0) {
    if (SameFile(path_, device_, inode_)) unlink(path_.constData());
  }
}

bool SocketService::TakeAddress() {
  if (flock(lock_.Get(), LOCK_EX | LOCK_NB) != 0) return false;
  // The address is this copy's now: a socket left there is a crashed
  // copy's.
  (void)Listen();
  serving_();
  return true;
}

bool SocketService::Listen() {
  const std::optional<sockaddr_un> address = SocketAddress(path_);
  if (!address) return false;
  listener_ = Descriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!listener_.Valid()) return false;
  unlink(path_.constData());
  if (bind(listener_.Get(), Generic(*address), sizeof *address) != 0) return false;
  struct stat status {};
  if (lstat(path_.constData(), &status) != 0) return false;
  device_ = status.st_dev;
  inode_ = status.st_ino;
  if (chmod(path_.constData(), 0600) != 0 || listen(listener_.Get(), SOMAXCONN) != 0) return false;
  accepting_ = std::make_unique<QSocketNotifier>(listener_.Get(), QSocketNotifier::Read);
  connect(accepting_.get(), &QSocketNotifier::activated, this, &SocketService::Accept);
  return true;
}

void SocketService::Accept() {
  while (callers_ < MaxCallersAtOnce) {
    const int fd = accept4(listener_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // The caller stays in the queue; taking it at once would fail again
        // and again.
        events_.Noted(port::RemoteNote::OutOfDescriptors);
        outOfDescriptors_ = true;
        accepting_->setEnabled(false);
        resume_.start(OutOfDescriptorsPauseMSecs);
      }
      return;
    }
    if (!FromThisUser(fd)) {
      events_.Noted(port::RemoteNote::OtherUser);
      close(fd);
      continue;
    }
    ++callers_;
    auto* caller = new Caller(&callerOwner_, events_, fd);
    connect(caller, &QObject::destroyed, this, &SocketService::CallerDone);
  }
  // The others wait in the listen queue until one is done.
  accepting_->setEnabled(false);
}

void SocketService::CallerDone() {
  --callers_;
  ResumeAccepting();
}

void SocketService::ResumeAccepting() {
  if (accepting_ && !outOfDescriptors_ && callers_ < MaxCallersAtOnce) accepting_->setEnabled(true);
}

port::RemoteAnswer Send(const QByteArray& path, const std::string& message,
                        const QDeadlineTimer& deadline) {
  const std::optional<sockaddr_un> address = SocketAddress(path);
  if (!address) return {port::Delivery::NoServer, {}};
  const Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // A listener whose queue is full keeps the caller waiting, until then.
  const int64_t waitMSecs = std::max<int64_t>(deadline.remainingTime(), 1);
  const timeval wait{static_cast<time_t>(waitMSecs / 1000),
                     static_cast<suseconds_t>(waitMSecs % 1000 * 1000)};
  if (!fd.Valid() || setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) != 0) {
    return {port::Delivery::NoServer, {}};
  }
  if (connect(fd.Get(), Generic(*address), sizeof *address) != 0) {
    const bool busy = errno == EAGAIN || errno == EINPROGRESS || errno == EINTR;
    return {busy ? port::Delivery::NoAnswer : port::Delivery::NoServer, {}};
  }
  if (fcntl(fd.Get(), F_SETFL, O_NONBLOCK) != 0) return {port::Delivery::NoAnswer, {}};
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

}  // namespace morvane::localsocket
