/*
 * Serves this copy's address on the session bus and on a local socket, and routes calls to other
 * copies through remotecall. Serve builds a Service whose bus service starts at once when no
 * socket folder can be used; otherwise the socket service is handed a callback that starts it.
 * Send, Follow and ServedAddresses take deadlines on NowMSecs's clock.
 */
#include "QtRemoteChannel.h"

#include "LocalSocketChannel.h"
#include "RemoteCall.h"
#include "SessionBusChannel.h"

namespace morvane {

namespace {

class Service final : public port::RemoteService {
 public:
  Service(port::RemoteEvents& events, const std::string& address) : bus_(events, address) {
    const std::string folder = localsocket::SocketFolder(localsocket::FolderUse::Serve);
    // An empty folder means no socket can be served, so the events hear UnsafeFolder and the copy
    // serves on the bus alone.
    if (folder.empty()) {
      events.Noted(port::RemoteNote::UnsafeFolder);
      bus_.Start();
      return;
    }
    // The copy that holds the socket's address serves the bus name too.
    socket_ = std::make_unique<localsocket::SocketService>(events, folder, address,
                                                           [this] { bus_.Start(); });
  }

 private:
  // Declared before socket_, so it is built first and destroyed last, and outlives the socket's
  // callback that reaches it through this.
  sessionbus::BusService bus_;
  std::unique_ptr<localsocket::SocketService> socket_;
};

}  // namespace

std::unique_ptr<port::RemoteService> QtRemoteChannel::Serve(const std::string& address,
                                                            port::RemoteEvents& events) {
  return std::make_unique<Service>(events, address);
}

std::vector<std::string> QtRemoteChannel::ServedAddresses(int64_t deadlineMSecs) {
  return remotecall::ServedAddresses(deadlineMSecs);
}

port::RemoteAnswer QtRemoteChannel::Send(const std::string& address, const std::string& message,
                                         int64_t deadlineMSecs) {
  return remotecall::Send(address, message, deadlineMSecs);
}

port::Delivery QtRemoteChannel::Follow(const std::string& address, const std::string& message,
                                       int64_t deadlineMSecs,
                                       const std::function<bool(const std::string&)>& received) {
  return remotecall::Follow(address, message, deadlineMSecs, received);
}

// The steady clock in milliseconds, the clock that every deadlineMSecs above is measured on.
int64_t QtRemoteChannel::NowMSecs() { return remotecall::NowMSecs(); }

}  // namespace morvane
