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

using Moment = std::chrono::steady_clock::time_point;

// The bus first, then the socket: busCall(connectBy, deadline) and
// socketCall(path, deadline) make the one call each way.
template <typename BusCall, typename SocketCall>
port::RemoteAnswer Route(int64_t deadlineMSecs, const BusCall& busCall,
                         const SocketCall& socketCall) {
  const int64_t leftMSecs = std::max<int64_t>(deadlineMSecs - NowMSecs(), 0);
  const auto now = std::chrono::steady_clock::now();
  const sessionbus::BusAnswer bus =
      busCall(now + std::chrono::milliseconds(std::min(leftMSecs, BusConnectWaitMSecs)),
              now + std::chrono::milliseconds(leftMSecs));
  switch (bus.outcome) {
    case sessionbus::Outcome::Answered: return {port::Delivery::Answered, bus.text};
    case sessionbus::Outcome::NoAnswer: return {port::Delivery::NoAnswer, {}};
    case sessionbus::Outcome::NoServer:
    case sessionbus::Outcome::NoBus:
    case sessionbus::Outcome::Wedged: break;
  }
  const std::string folder = localsocket::SocketFolder(localsocket::FolderUse::Call);
  port::RemoteAnswer socket =
      folder.empty() ? port::RemoteAnswer{}
                     : socketCall(folder + "/", now + std::chrono::milliseconds(leftMSecs));
  // A copy may serve on a bus that could not be asked: no one can say that
  // none runs.
  if (socket.delivery == port::Delivery::NoServer && bus.outcome == sessionbus::Outcome::Wedged) {
    return {port::Delivery::Unreachable, {}};
  }
  return socket;
}

}  // namespace

port::RemoteAnswer Send(const std::string& address, const std::string& message,
                        int64_t deadlineMSecs) {
  return Route(
      deadlineMSecs,
      [&](Moment connectBy, Moment deadline) {
        return sessionbus::Send(address, message, connectBy, deadline);
      },
      [&](const std::string& folder, Moment deadline) {
        return localsocket::Send(folder + address, message, deadline);
      });
}

port::Delivery Follow(const std::string& address, const std::string& message, int64_t deadlineMSecs,
                      const std::function<bool(const std::string&)>& received) {
  return Route(
             deadlineMSecs,
             [&](Moment connectBy, Moment deadline) {
               return sessionbus::Follow(address, message, connectBy, deadline, received);
             },
             [&](const std::string& folder, Moment deadline) {
               return port::RemoteAnswer{
                   localsocket::Follow(folder + address, message, deadline, received), {}};
             })
      .delivery;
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
