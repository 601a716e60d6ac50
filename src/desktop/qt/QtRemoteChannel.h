// Commands between processes of the user on a Linux desktop. A line serves
// on the D-Bus session bus when there is one, and on a local socket always;
// a caller tries the bus, then the socket, so that a line and a caller that
// see different sessions still meet.
#pragma once

#include "port/RemoteChannel.h"

namespace morvane {

class QtRemoteChannel final : public port::RemoteChannel {
 public:
  [[nodiscard]] std::unique_ptr<port::RemoteService> Serve(const std::string& address,
                                                           port::RemoteEvents& events) override;
  [[nodiscard]] std::vector<std::string> ServedAddresses(int64_t deadlineMSecs) override;
  [[nodiscard]] port::RemoteAnswer Send(const std::string& address, const std::string& message,
                                        int64_t deadlineMSecs) override;
  [[nodiscard]] port::Delivery Follow(
      const std::string& address, const std::string& message, int64_t deadlineMSecs,
      const std::function<bool(const std::string&)>& received) override;
  [[nodiscard]] int64_t NowMSecs() override;
};

}  // namespace morvane
