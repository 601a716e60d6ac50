#include "RemoteCall.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "LocalSocketCall.h"
#include "SessionBusCall.h"

namespace morvane::remotecall {

namespace {

// A bus that works takes a caller within milliseconds; one that takes
// longer than this leaves the rest of the time to the socket.
constexpr int64_t BusConnectWaitMSecs = 400;

}  // namespace

port::RemoteAnswer Send(const std::string& address, const std::string& message,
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
  const std::string folder = localsocket::SocketFolder(localsocket::FolderUse::Call);
  port::RemoteAnswer socket = folder.empty()
                                  ? port::RemoteAnswer{}
                                  : localsocket::Send(folder + "/" + address, message,
                                                      now + std::chrono::milliseconds(leftMSecs));
  // A copy may serve on a bus that could not be asked: no one can say that
  // none runs.
  if (socket.delivery == port::Delivery::NoServer && bus.outcome == sessionbus::Outcome::Wedged) {
    return {port::Delivery::Unreachable, {}};
  }
  return socket;
}

std::vector<std::string> ServedAddresses(int64_t deadlineMSecs) {
  const int64_t leftMSecs = std::max<int64_t>(deadlineMSecs - NowMSecs(), 0);
  // A bus that works answers within milliseconds; the rest of the time is
  // for asking the copies.
  std::vector<std::string> found = sessionbus::ServedAddresses(
      std::chrono::steady_clock::now() +
      std::chrono::milliseconds(std::min(leftMSecs, BusConnectWaitMSecs)));
  const std::string folder = localsocket::SocketFolder(localsocket::FolderUse::Call);
  if (!folder.empty()) {
    const std::vector<std::string> sockets = localsocket::ServedAddresses(folder);
    found.insert(found.end(), sockets.begin(), sockets.end());
  }
  // A copy serves its address on both ways when it can; whatever else
  // stands there is no address of the program's.
  std::vector<std::string> addresses;
  for (std::string& address : found) {
    const bool plain = !address.empty() && std::all_of(address.begin(), address.end(), [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (plain) addresses.push_back(std::move(address));
  }
  std::sort(addresses.begin(), addresses.end());
  addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
  return addresses;
}

int64_t NowMSecs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace morvane::remotecall
