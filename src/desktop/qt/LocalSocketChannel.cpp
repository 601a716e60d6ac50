#include "LocalSocketChannel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QPointer>
#include <QTimer>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "port/RemoteProtocol.h"

namespace morvane::localsocket {

namespace {

const sockaddr* Generic(const sockaddr_un& address) {
  return reinterpret_cast<const sockaddr*>(&address);
}

// The socket's permissions keep others out; the peer's own credentials say
// so again, whatever the folder's state.
bool FromThisUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == geteuid();
}

// One caller of the running copy: its message in, the reply out, and gone;
// or, for a follower, the lines that follow too, until either side hangs up.
class Caller final : public QObject {
 public:
  // leftQueue: called once, when the caller is done or starts to follow,
  // so that a follower takes no place of a caller.
  Caller(QObject* owner, port::RemoteEvents& events, int fd, std::function<void()> leftQueue)
      : QObject(owner),
        events_(events),
        fd_(fd),
        leftQueue_(std::move(leftQueue)),
        reading_(fd, QSocketNotifier::Read),
        writing_(fd, QSocketNotifier::Write) {
    writing_.setEnabled(false);
    connect(&reading_, &QSocketNotifier::activated, this, &Caller::Read);
    connect(&writing_, &QSocketNotifier::activated, this, &Caller::Write);
    // A caller that sends no whole message in time, or reads no reply, is
    // cut off.
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &Caller::Finish);
    deadline_.start(static_cast<int>(RemoteCommandDeadlineMSecs));
  }
  ~Caller() override {
    if (leftQueue_) std::exchange(leftQueue_, nullptr)();
  }
  Caller(const Caller&) = delete;
  Caller& operator=(const Caller&) = delete;

  // The line keeps the way to this caller after its answer.
  void Follow() {
    following_ = true;
    deadline_.stop();
    if (leftQueue_) std::exchange(leftQueue_, nullptr)();
  }
  // The line lets go: what is still to write goes, within the deadline.
  void Unfollow() {
    following_ = false;
    // Before its answer, the answer's own write ends the caller.
    if (!replied_) return;
    if (out_.empty()) {
      Finish();
      return;
    }
    deadline_.start(static_cast<int>(RemoteCommandDeadlineMSecs));
  }
  // Queues a text for a follower; false, and the follower is cut off, when
  // it has fallen more than FollowerBacklogLimit bytes behind.
  bool Push(const std::string& text) {
    if (!following_) return false;
    if (out_.size() + 4 + text.size() > FollowerBacklogLimit) {
      Finish();
      return false;
    }
    out_ += Frame(text);
    Write();
    return following_;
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
    // A follower has nothing more to say; what it sends is dropped.
    if (answered_) return;
    in_.append(chunk.data(), static_cast<std::size_t>(got));
    std::string message;
    switch (ReadFrame(in_, message)) {
      case FrameState::Incomplete: return;
      case FrameState::TooLarge:
        events_.Noted(port::RemoteNote::Oversized);
        Finish();
        return;
      case FrameState::Complete: {
        answered_ = true;
        reading_.setEnabled(false);
        // The command may end the line, and the service with it.
        const QPointer<Caller> alive(this);
        const std::string reply = events_.MessageReceived(
            message, [this] { return std::make_unique<SocketFollower>(this); });
        if (!alive) return;
        // A follower's hang-up shows as the end of what it sends.
        reading_.setEnabled(following_);
        out_ = Frame(reply);
        replied_ = true;
        Write();
        return;
      }
    }
  }

  void Write() {
    while (!out_.empty()) {
      const ssize_t sent = send(fd_.Get(), out_.data(), out_.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent < 0 && errno == EAGAIN) {
        writing_.setEnabled(true);
        return;
      }
      if (sent < 0) {
        Finish();
        return;
      }
      out_.erase(0, static_cast<std::size_t>(sent));
    }
    writing_.setEnabled(false);
    if (!following_) Finish();
  }

  void Finish() {
    following_ = false;
    reading_.setEnabled(false);
    writing_.setEnabled(false);
    deleteLater();
  }

  // The line's way to a caller that follows.
  class SocketFollower final : public port::RemoteFollower {
   public:
    explicit SocketFollower(Caller* caller) : caller_(caller) { caller->Follow(); }
    ~SocketFollower() override {
      if (caller_) caller_->Unfollow();
    }
    SocketFollower(const SocketFollower&) = delete;
    SocketFollower& operator=(const SocketFollower&) = delete;

    bool Pass(const std::string& line) override {
      return caller_ && caller_->Push(EncodeStreamItem({.line = line}));
    }
    void End() override {
      if (caller_) (void)caller_->Push(EncodeStreamItem({.end = true, .line = {}}));
    }

   private:
    QPointer<Caller> caller_;
  };

  port::RemoteEvents& events_;
  Descriptor fd_;
  std::function<void()> leftQueue_;
  QSocketNotifier reading_;
  QSocketNotifier writing_;
  QTimer deadline_;
  std::string in_;
  std::string out_;
  bool answered_ = false;  // its message came
  bool replied_ = false;   // its answer is on the way
  bool following_ = false;
};

bool SameFile(const std::string& path, dev_t device, ino_t inode) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && status.st_dev == device && status.st_ino == inode;
}

}  // namespace

SocketService::SocketService(port::RemoteEvents& events, const std::string& folder,
                             const std::string& address, std::function<void()> serving)
    : events_(events), path_(folder + "/" + address), serving_(std::move(serving)) {
  const std::string lockPath = path_ + ".lock";
  lock_ = Descriptor(
      open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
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
    if (SameFile(path_, device_, inode_)) unlink(path_.c_str());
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
  unlink(path_.c_str());
  if (bind(listener_.Get(), Generic(*address), sizeof *address) != 0) return false;
  struct stat status {};
  if (lstat(path_.c_str(), &status) != 0) return false;
  device_ = status.st_dev;
  inode_ = status.st_ino;
  if (chmod(path_.c_str(), 0600) != 0 || listen(listener_.Get(), SOMAXCONN) != 0) return false;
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
    new Caller(&callerOwner_, events_, fd, [this] { CallerDone(); });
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

}  // namespace morvane::localsocket
