// The Linux remote channel on real sockets and a real bus daemon: what a
// crashed, newer or hostile neighbour leaves in the socket folder, running
// out of descriptors, callers held up by a silent copy or a wedged bus, and
// a bus connection that stops answering.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "LocalSocketChannel.h"
#include "QtRemoteChannel.h"
#include "TempDir.h"
#include "port/RemoteProtocol.h"

namespace morvane {

namespace {

using namespace std::chrono_literals;

// Keeps the way to the sender of each message that begins with "follow".
struct Receiver : port::RemoteEvents {
  std::vector<std::string> received;
  std::vector<port::RemoteNote> notes;
  std::vector<std::unique_ptr<port::RemoteFollower>> followers;

  std::string MessageReceived(const std::string& message,
                              const port::MakeFollower& makeFollower) override {
    received.push_back(message);
    if (message.starts_with("follow")) followers.push_back(makeFollower());
    return "answer to " + message;
  }
  void Noted(port::RemoteNote note) override { notes.push_back(note); }
  [[nodiscard]] long Count(port::RemoteNote note) const {
    return std::count(notes.begin(), notes.end(), note);
  }
};

// Runs the event loop for a while, or until done() holds.
void RunEvents(std::chrono::milliseconds duration, const std::function<bool()>& done = {}) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < duration.count() && !(done && done())) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// A socket at path: bound, and listening or not.
int BindSocket(const std::string& path, bool listening) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  if (listening) {
    EXPECT_EQ(listen(fd, 4), 0);
  }
  return fd;
}

// A caller's socket connected to path.
int ConnectTo(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  return fd;
}

const std::string StatusFrame = std::string("\0\0\0\x08", 4) + "--status";

ino_t InodeOf(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

class QtRemoteChannelTest : public ::testing::Test {
 protected:
  QtRemoteChannelTest()
      : runtime_(dir_.Path() / "runtime"),
        folder_((runtime_ / "morvane").string()),
        savedRuntime_(qgetenv("XDG_RUNTIME_DIR")),
        savedBus_(qgetenv("DBUS_SESSION_BUS_ADDRESS")) {
    std::filesystem::create_directory(runtime_);
    chmod(runtime_.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime_.string()));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  ~QtRemoteChannelTest() override {
    qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    if (savedBus_.isEmpty()) {
      qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
      qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus_);
    }
  }

  // A command line's call, in a thread of its own, while this one serves.
  port::RemoteAnswer Call(const std::string& message, std::chrono::milliseconds budget = 1000ms) {
    auto answer = std::async(std::launch::async, [&] {
      return channel_.Send(Address, message, channel_.NowMSecs() + budget.count());
    });
    RunEvents(10s, [&] { return answer.wait_for(0ms) == std::future_status::ready; });
    return answer.get();
  }

  [[nodiscard]] std::string SocketPath() const { return folder_ + "/" + Address; }

  static constexpr char Address[] = "0123456789abcdef";
  TempDir dir_;
  std::filesystem::path runtime_;
  std::string folder_;
  QByteArray savedRuntime_;
  QByteArray savedBus_;
  QtRemoteChannel channel_;
  Receiver receiver_;
};

TEST_F(QtRemoteChannelTest, ALeftoverSocketIsReplacedAndOnlyItsOwnSocketUnlinked) {
  ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
  close(BindSocket(SocketPath(), false));  // a copy that crashed
  std::unique_ptr<port::RemoteService> service = channel_.Serve(Address, receiver_);
  const port::RemoteAnswer answer = Call("--status");
  EXPECT_EQ(answer.delivery, port::Delivery::Answered);
  EXPECT_EQ(answer.text, "answer to --status");
  struct stat status {};
  ASSERT_EQ(lstat(SocketPath().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // A newer copy's socket now stands at the path: the quit leaves it.
  ASSERT_EQ(unlink(SocketPath().c_str()), 0);
  const int newer = BindSocket(SocketPath(), true);
  const ino_t newerInode = InodeOf(SocketPath());
  service.reset();
  EXPECT_EQ(InodeOf(SocketPath()), newerInode);
  close(newer);
}

TEST_F(QtRemoteChannelTest, OnlyAPrivateFolderOfTheUserIsUsedAndNothingIsFollowed) {
  const std::string elsewhere = (dir_.Path() / "elsewhere").string();
  struct Case {
    const char* name;
    std::function<void()> plant;
    mode_t elsewhereMode = 0755;
  };
  const auto link = [&] { ASSERT_EQ(symlink(elsewhere.c_str(), folder_.c_str()), 0); };
  const Case cases[] = {
      {"a symbolic link to another folder", link},
      {"a symbolic link to a private folder", link, 0700},
      {"a folder others may read", [&] { ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0); }},
      {"a file", [&] { close(open(folder_.c_str(), O_CREAT | O_WRONLY, 0600)); }},
      {"a runtime folder others may read", [&] { chmod(runtime_.c_str(), 0755); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(elsewhere);
    std::filesystem::remove_all(folder_);
    chmod(runtime_.c_str(), 0700);
    ASSERT_EQ(mkdir(elsewhere.c_str(), c.elsewhereMode), 0);
    c.plant();
    Receiver receiver;
    {
      const std::unique_ptr<port::RemoteService> service = channel_.Serve(Address, receiver);
      EXPECT_EQ(receiver.notes, std::vector{port::RemoteNote::UnsafeFolder}) << c.name;
      EXPECT_EQ(Call("--status").delivery, port::Delivery::NoServer) << c.name;
    }
    struct stat status {};
    ASSERT_EQ(stat(elsewhere.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.elsewhereMode) << c.name;
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << c.name;
    EXPECT_TRUE(receiver.received.empty()) << c.name;
  }
}

// Not in the sanitized build: UndefinedBehaviorSanitizer checks a virtual
// call with a pipe of its own, which the descriptors this test takes away
// leave it no room for, and it then reports the call as a fault.
#ifndef MORVANE_SANITIZED
TEST_F(QtRemoteChannelTest, OutOfDescriptorsAcceptingPausesInsteadOfSpinning) {
  const std::unique_ptr<port::RemoteService> service = channel_.Serve(Address, receiver_);
  ASSERT_TRUE(std::filesystem::exists(SocketPath()));
  // A caller waits in the queue while the process has no descriptor left.
  const int caller = ConnectTo(SocketPath());
  ASSERT_EQ(send(caller, StatusFrame.data(), StatusFrame.size(), 0),
            static_cast<ssize_t>(StatusFrame.size()));
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  const int lowestFree = dup(0);
  close(lowestFree);
  rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  RunEvents(600ms);
  setrlimit(RLIMIT_NOFILE, &saved);
  // A pause of a quarter second after each try, not a try on every pass.
  const long tries = receiver_.Count(port::RemoteNote::OutOfDescriptors);
  EXPECT_GE(tries, 1);
  EXPECT_LE(tries, 600 / localsocket::OutOfDescriptorsPauseMSecs + 1);
  // With descriptors back, the caller is served.
  RunEvents(2s, [&] { return !receiver_.received.empty(); });
  EXPECT_EQ(receiver_.received, std::vector<std::string>{"--status"});
  close(caller);
}
#endif

TEST_F(QtRemoteChannelTest, CallersBeyondSixteenWaitTheirTurn) {
  const std::unique_ptr<port::RemoteService> service = channel_.Serve(Address, receiver_);
  std::vector<int> idle;
  for (int i = 0; i < localsocket::MaxCallersAtOnce; ++i) idle.push_back(ConnectTo(SocketPath()));
  RunEvents(200ms);
  const int next = ConnectTo(SocketPath());
  ASSERT_EQ(send(next, StatusFrame.data(), StatusFrame.size(), 0),
            static_cast<ssize_t>(StatusFrame.size()));
  RunEvents(400ms);
  EXPECT_TRUE(receiver_.received.empty()) << "served beside sixteen others";
  // The idle ones are cut off after a second; then its turn comes.
  RunEvents(3s, [&] { return !receiver_.received.empty(); });
  EXPECT_EQ(receiver_.received, std::vector<std::string>{"--status"});
  for (const int fd : idle) close(fd);
  close(next);
}

TEST_F(QtRemoteChannelTest, AFollowerHearsEachLineAndTheEndAndTakesNoCallersPlace) {
  const std::unique_ptr<port::RemoteService> service = channel_.Serve(Address, receiver_);
  // More followers than callers served at once, each on a thread of its own.
  constexpr int Followers = localsocket::MaxCallersAtOnce + 2;
  std::vector<std::vector<std::string>> heard(Followers);
  std::vector<std::future<port::Delivery>> following;
  for (int i = 0; i < Followers; ++i) {
    following.push_back(std::async(std::launch::async, [this, &heard, i] {
      return channel_.Follow(Address, "follow", channel_.NowMSecs() + 1000,
                             [&heard, i](const std::string& text) {
                               heard[i].push_back(text);
                               return true;
                             });
    }));
  }
  RunEvents(5s, [&] { return receiver_.followers.size() == Followers; });
  ASSERT_EQ(receiver_.followers.size(), Followers);
  // A caller is served beside them, past the cut-off of an idle caller.
  RunEvents(1500ms);
  EXPECT_EQ(Call("--status").text, "answer to --status");
  // As the line serves its timer: the followers it lets go go with the
  // event.
  QTimer::singleShot(0, [this] {
    for (const auto& follower : receiver_.followers) {
      EXPECT_TRUE(follower->Pass("残り 0:02"));
      EXPECT_TRUE(follower->Pass("残り 0:01"));
      follower->End();
    }
    receiver_.followers.clear();
  });
  const std::vector<std::string> expected = {"answer to follow", "line\n残り 0:02",
                                             "line\n残り 0:01", "end"};
  for (int i = 0; i < Followers; ++i) {
    RunEvents(5s, [&] { return following[i].wait_for(0ms) == std::future_status::ready; });
    ASSERT_EQ(following[i].wait_for(0ms), std::future_status::ready) << i;
    EXPECT_EQ(following[i].get(), port::Delivery::Answered) << i;
    EXPECT_EQ(heard[i], expected) << i;
  }
}

TEST_F(QtRemoteChannelTest, AFollowerThatStopsReadingIsCutOffHoldingNoMoreThanTheLimit) {
  const std::unique_ptr<port::RemoteService> service = channel_.Serve(Address, receiver_);
  const int follower = ConnectTo(SocketPath());
  const std::string follow = std::string("\0\0\0\x06", 4) + "follow";
  ASSERT_EQ(send(follower, follow.data(), follow.size(), 0), static_cast<ssize_t>(follow.size()));
  RunEvents(5s, [&] { return !receiver_.followers.empty(); });
  ASSERT_EQ(receiver_.followers.size(), 1U);
  RunEvents(100ms);
  // It reads nothing, while the line passes a line on each second for hours.
  const std::string line(200, 'x');
  const std::size_t frame = 4 + EncodeStreamItem({.end = false, .line = line}).size();
  std::size_t passedBytes = 4 + std::strlen("answer to follow");
  int passes = 0;
  qint64 passMSecs = 0;
  QTimer::singleShot(0, [&] {
    QElapsedTimer elapsed;
    elapsed.start();
    while (receiver_.followers.front()->Pass(line) && passes < 100'000) {
      passedBytes += frame;
      ++passes;
    }
    passMSecs = elapsed.elapsed();
  });
  RunEvents(5s, [&] { return passes > 0; });
  EXPECT_LT(passes, 100'000) << "never cut off";
  EXPECT_LT(passMSecs, 1000) << "a pass waited for the follower";
  EXPECT_FALSE(receiver_.followers.front()->Pass(line)) << "it hears nothing more";
  RunEvents(100ms);
  // What the follower can still read is what left the line, and then the
  // line hangs up; the rest, held for it when it was cut off, stays within
  // the limit.
  const timeval wait{2, 0};
  ASSERT_EQ(setsockopt(follower, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait), 0);
  std::size_t readBytes = 0;
  std::array<char, 65536> chunk{};
  ssize_t got = 0;
  while ((got = read(follower, chunk.data(), chunk.size())) > 0) {
    readBytes += static_cast<std::size_t>(got);
  }
  EXPECT_EQ(got, 0) << "the line kept the connection";
  EXPECT_LE(readBytes, passedBytes);
  EXPECT_LE(passedBytes - readBytes, FollowerBacklogLimit);
  close(follower);
}

TEST_F(QtRemoteChannelTest, ACallerGivesUpByItsDeadlineOnASilentCopyOrAWedgedBus) {
  ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
  // A copy that holds the address and never answers.
  const int lock = open((SocketPath() + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  const int silent = BindSocket(SocketPath(), true);
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_EQ(channel_.Send(Address, "--status", channel_.NowMSecs() + 300).delivery,
            port::Delivery::NoAnswer);
  EXPECT_LT(elapsed.elapsed(), 300 + 200);
  close(silent);
  unlink(SocketPath().c_str());

  // A bus daemon that takes the connection and never speaks: with no copy
  // on the socket, the caller cannot tell that none runs.
  const std::string busPath = (dir_.Path() / "bus").string();
  const int bus = BindSocket(busPath, true);
  qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString("unix:path=" + busPath));
  elapsed.restart();
  EXPECT_EQ(channel_.Send(Address, "--status", channel_.NowMSecs() + 800).delivery,
            port::Delivery::Unreachable);
  EXPECT_LT(elapsed.elapsed(), 800 + 200);
  // Its connection fails once the daemon goes, and the bus thread with it.
  close(bus);
  close(lock);
}

// A bus daemon of the test's own, which it may stop and let go on.
class BusDaemon {
 public:
  BusDaemon() {
    process_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    process_.waitForReadyRead(5000);
    address_ = process_.readLine().trimmed();
  }
  ~BusDaemon() {
    kill(static_cast<pid_t>(process_.processId()), SIGCONT);
    process_.kill();
    process_.waitForFinished();
  }
  [[nodiscard]] const QByteArray& Address() const { return address_; }
  void Stop() { kill(static_cast<pid_t>(process_.processId()), SIGSTOP); }
  void Go() { kill(static_cast<pid_t>(process_.processId()), SIGCONT); }

 private:
  QProcess process_;
  QByteArray address_;
};

TEST_F(QtRemoteChannelTest, ALineConnectsAgainWhenTheBusStopsAnsweringIt) {
  BusDaemon daemon;
  ASSERT_FALSE(daemon.Address().isEmpty()) << "dbus-daemon did not start";
  qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.Address());
  QDBusConnection observer =
      QDBusConnection::connectToBus(QString::fromUtf8(daemon.Address()), "observer");
  ASSERT_TRUE(observer.isConnected());
  const QString name = QStringLiteral("io.morvane.Morvane.i") + Address;
  const auto owner = [&] { return observer.interface()->serviceOwner(name).value(); };

  const std::unique_ptr<port::RemoteService> service = channel_.Serve(Address, receiver_);
  RunEvents(5s, [&] { return !owner().isEmpty(); });
  const QString first = owner();
  ASSERT_FALSE(first.isEmpty());

  daemon.Stop();
  RunEvents(3500ms);  // past a check and its wait
  daemon.Go();
  RunEvents(10s, [&] { return !owner().isEmpty() && owner() != first; });
  EXPECT_EQ(receiver_.Count(port::RemoteNote::BusLost), 1);
  EXPECT_NE(owner(), first);
  EXPECT_FALSE(owner().isEmpty());
  QDBusMessage status =
      QDBusMessage::createMethodCall(name, "/io/morvane/Morvane", "io.morvane.Morvane", "Command");
  status << QStringLiteral("--status");
  const QDBusPendingCall call = observer.asyncCall(status, 2000);
  RunEvents(3s, [&] { return call.isFinished(); });
  QDBusPendingReply<QString> reply = call;
  EXPECT_EQ(reply.value(), "answer to --status") << reply.error().message().toStdString();
  QDBusConnection::disconnectFromBus("observer");
}

// The caller speaks the bus's wire protocol itself: it reaches the line on
// the bus alone (no socket to fall back on), through an address with
// escapes and through the first entry of the address that leads to a bus,
// reads a reply longer than one read, and hears from the bus when nobody
// owns the name.
TEST_F(QtRemoteChannelTest, ACallerReachesTheLineOnTheBusAlone) {
  BusDaemon daemon;
  ASSERT_FALSE(daemon.Address().isEmpty()) << "dbus-daemon did not start";
  chmod(runtime_.c_str(), 0755);  // no socket folder: the bus or nothing
  const QString name = QStringLiteral("io.morvane.Morvane.i") + Address;
  qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.Address());
  QDBusConnection observer =
      QDBusConnection::connectToBus(QString::fromUtf8(daemon.Address()), "observer");
  const std::unique_ptr<port::RemoteService> service = channel_.Serve(Address, receiver_);
  RunEvents(5s, [&] { return observer.interface()->isServiceRegistered(name).value(); });
  ASSERT_EQ(receiver_.Count(port::RemoteNote::UnsafeFolder), 1);

  const std::string longMessage(4000, 'x');
  QByteArray escaped = daemon.Address();
  escaped.replace("/", "%2f");
  const QByteArray addresses[] = {
      daemon.Address(),
      escaped,
      "tcp:host=localhost,port=1;unix:path=" + QByteArray::fromStdString(dir_.File("none")) + ";" +
          daemon.Address(),
  };
  for (const QByteArray& address : addresses) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    for (const std::string& message : {std::string("--status"), longMessage}) {
      const port::RemoteAnswer answer = Call(message);
      EXPECT_EQ(answer.delivery, port::Delivery::Answered) << address.toStdString();
      EXPECT_EQ(answer.text, "answer to " + message) << address.toStdString();
    }
  }
  EXPECT_EQ(channel_.Send("fedcba9876543210", "--status", channel_.NowMSecs() + 1000).delivery,
            port::Delivery::NoServer);
  QDBusConnection::disconnectFromBus("observer");
}

TEST_F(QtRemoteChannelTest, TheServedAddressesAreTheProgramsBusNamesAndSocketsAndNothingElse) {
  BusDaemon daemon;
  ASSERT_FALSE(daemon.Address().isEmpty()) << "dbus-daemon did not start";
  qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.Address());
  const std::unique_ptr<port::RemoteService> service = channel_.Serve(Address, receiver_);
  QDBusConnection other =
      QDBusConnection::connectToBus(QString::fromUtf8(daemon.Address()), "other");
  // A copy on the bus alone, and names of other programs.
  for (const char* name : {"io.morvane.Morvane.i00000000000000aa", "io.morvane.Other.i1",
                           "io.morvane.Morvane.i", "io.morvane.Morvane.ia_b"}) {
    ASSERT_TRUE(other.registerService(QString::fromLatin1(name))) << name;
  }
  RunEvents(5s, [&] {
    return other.interface()
        ->isServiceRegistered(QStringLiteral("io.morvane.Morvane.i") + Address)
        .value();
  });
  // A crashed copy's socket stays listed: a call finds nobody there.
  close(BindSocket(folder_ + "/00000000000000bb", false));
  close(open((folder_ + "/notes").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
  close(BindSocket(folder_ + "/not-ours", false));
  const std::vector<std::string> expected = {"00000000000000aa", "00000000000000bb", Address};
  EXPECT_EQ(channel_.ServedAddresses(channel_.NowMSecs() + 1000), expected);

  // A bus that takes the connection and never speaks costs the wait for
  // the bus, and the socket folder still answers.
  const std::string busPath = (dir_.Path() / "wedged").string();
  const int wedged = BindSocket(busPath, true);
  qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString("unix:path=" + busPath));
  QElapsedTimer elapsed;
  elapsed.start();
  const std::vector<std::string> onSockets = {"00000000000000bb", Address};
  EXPECT_EQ(channel_.ServedAddresses(channel_.NowMSecs() + 1000), onSockets);
  EXPECT_LT(elapsed.elapsed(), 1000);
  close(wedged);
  QDBusConnection::disconnectFromBus("other");
}

// gdbus users and older callers rely on these texts: each method hands the
// line the message that its command line sends.
TEST_F(QtRemoteChannelTest, EachBusMethodHandsOnItsCommandLinesMessage) {
  BusDaemon daemon;
  ASSERT_FALSE(daemon.Address().isEmpty()) << "dbus-daemon did not start";
  qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.Address());
  QDBusConnection caller =
      QDBusConnection::connectToBus(QString::fromUtf8(daemon.Address()), "caller");
  ASSERT_TRUE(caller.isConnected());
  const QString name = QStringLiteral("io.morvane.Morvane.i") + Address;
  const std::unique_ptr<port::RemoteService> service = channel_.Serve(Address, receiver_);
  RunEvents(5s, [&] { return caller.interface()->isServiceRegistered(name).value(); });

  struct Case {
    const char* method;
    QVariantList arguments;
    const char* message;
  };
  const Case cases[] = {
      {"Restart", {}, "--restart"},
      {"Period", {90}, "--period\n90"},
      {"Period", {-5}, "--period\n-5"},
      {"Hourly", {}, "--hourly"},
      {"Endless", {true}, "--endless\non"},
      {"Endless", {false}, "--endless\noff"},
      {"End", {}, "--end"},
      {"Quit", {}, "--quit"},
      {"Status", {}, "--status"},
      {"StatusJson", {}, "--status\n--json"},
  };
  for (const Case& c : cases) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(name, "/io/morvane/Morvane", "io.morvane.Morvane", c.method);
    message.setArguments(c.arguments);
    const std::size_t before = receiver_.received.size();
    const QDBusPendingCall call = caller.asyncCall(message, 2000);
    RunEvents(3s, [&] { return call.isFinished(); });
    ASSERT_EQ(receiver_.received.size(), before + 1) << c.method;
    EXPECT_EQ(receiver_.received.back(), c.message) << c.method;
  }
  QDBusConnection::disconnectFromBus("caller");
}

}  // namespace

}  // namespace morvane
