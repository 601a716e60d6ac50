// The desktop port's way between processes of the same user on this desktop:
// a running line serves an address, a command-line call sends a message to it
// and waits for the answer. Only the user's own session reaches an address.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace port {

class RemoteEvents {
 public:
  virtual ~RemoteEvents() = default;
  // A message within RemoteMessageLimit bytes arrived; the returned answer
  // goes back to the sender.
  [[nodiscard]] virtual std::string MessageReceived(const std::string& message) = 0;
};

// Serves its address while it lives.
class RemoteService {
 public:
  virtual ~RemoteService() = default;
};

enum class Delivery {
  Answered,
  NoServer,  // nobody serves the address
  NoAnswer,  // it was served, but no answer came in time
};

struct RemoteAnswer {
  Delivery delivery = Delivery::NoServer;
  std::string text;
};

class RemoteChannel {
 public:
  virtual ~RemoteChannel() = default;
  // address: letters and digits. nullptr when the address is served already
  // (another copy of the program) or the desktop offers no channel.
  [[nodiscard]] virtual std::unique_ptr<RemoteService> Serve(const std::string& address,
                                                             RemoteEvents& events) = 0;
  [[nodiscard]] virtual RemoteAnswer Send(const std::string& address, const std::string& message,
                                          int32_t timeoutMs) = 0;
};

}  // namespace port
