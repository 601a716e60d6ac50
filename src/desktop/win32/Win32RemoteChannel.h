// Commands between processes of the user on Windows: a running line keeps a
// message-only window whose class and title (the address) name it; a caller
// finds it, sends the message with WM_COPYDATA and gets the answer the same
// way, on a message-only window of its own. WM_COPYDATA stays within the
// user's session and desktop. A named mutex decides which copy serves an
// address; a second copy waits for it.
#pragma once

#include "Win32.h"

#include "port/RemoteChannel.h"

namespace morvane {

class Win32RemoteChannel final : public port::RemoteChannel {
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
