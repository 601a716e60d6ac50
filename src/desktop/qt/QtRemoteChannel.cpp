#include "QtRemoteChannel.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <algorithm>
#include <chrono>

#include "LocalSocketChannel.h"
#include "SessionBusChannel.h"

namespace morvane {

namespace {

// A bus that works takes a caller within milliseconds; one that takes
// longer than this leaves the rest of the time to the socket.
constexpr int64_t BusConnectWaitMSecs = 400;

class Service final : public port::RemoteService {
 public:
  Service(port::RemoteEvents& events, const std::string& address) : bus_(events, address) {
    const QByteArray folder = localsocket::SocketFolder(localsocket::FolderUse::Serve);
    if (folder.isEmpty()) {
      events.Noted(port::RemoteNote::UnsafeFolder);
      bus_.Start();
      return;
    }
    // The copy that holds the socket's address serves the bus name too.
    socket_ = std::make_unique<localsocket::SocketService>(events, folder, address,
                                                           [this] { bus_.Start(); });
  }

 private:
  sessionbus::BusService bus_;
  std::unique_ptr<localsocket::SocketService> socket_;
};

}  // namespace

std::unique_ptr<port::RemoteService> QtRemoteChannel::Serve(const std::string& address,
                                                            port::RemoteEvents& events) {
  return std::make_unique<Service>(events, address);
}

port::RemoteAnswer QtRemoteChannel::Send(const std::string& address, const std::string& message,
                                         int64_t deadlineMSecs) {
  const int64_t leftMSecs = std::max<int64_t>(deadlineMSecs - NowMSecs(), 0);
  const auto now = std::chrono::steady_clock::now();
  const sessionbus::BusAnswer bus = sessionbus::Send(
      address, message, now + std::chrono::milliseconds(std::min(leftMSecs, BusConnectWaitMSecs)),
      now + std::chrono::milliseconds(leftMSecs));
  switch (bus.outcome) {
    case sessionbus::Outcome::Answered: return {port::Delivery::Answered, bus.text};
    case sessionbus::Outcome::NoAnswer: return {port::Delivery::NoAnswer, {}};
    case sessionbus::Outcome::NoServer:
    case sessionbus::Outcome::NoBus:
    case sessionbus::Outcome::Wedged: break;
  }
  const QByteArray folder = localsocket::SocketFolder(localsocket::FolderUse::Call);
  port::RemoteAnswer socket =
      folder.isEmpty()
          ? port::RemoteAnswer{}
          : localsocket::Send(folder + "/" + QByteArray::fromStdString(address), message,
                              QDeadlineTimer(std::max<int64_t>(deadlineMSecs - NowMSecs(), 0)));
  // A copy may serve on a bus that could not be asked: no one can say that
  // none runs.
  if (socket.delivery == port::Delivery::NoServer && bus.outcome == sessionbus::Outcome::Wedged) {
    return {port::Delivery::Unreachable, {}};
  }
  return socket;
}

int64_t QtRemoteChannel::NowMSecs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace morvane
