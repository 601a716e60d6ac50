// The desktop port's way between processes of the same user on this desktop:
// a running line serves an address, a command-line call sends a message to it
// and waits for the answer. Only the user's own session reaches an address.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace morvane::port {

// What a channel tells the line about itself; the line words and limits the
// notes.
enum class RemoteNote {
  AnotherCopyServes,  // another copy serves the address; this one waits for it
  TookOver,           // the other copy quit; this one serves the address now
  Oversized,          // a message over RemoteMessageLimit bytes was dropped
  NotOurs,            // a message of another program was dropped
  OtherUser,          // a caller of another user was refused
  OutOfDescriptors,   // no descriptor for a caller: accepting pauses briefly
  UnsafeFolder,       // the socket folder is no private folder of the user
  BusLost,            // the session bus stopped answering: connecting again
};

// The way to one process that follows the line's status, kept open after
// its answer; it closes when this goes.
class RemoteFollower {
 public:
  virtual ~RemoteFollower() = default;
  // Passes the next line of the stream on, never waiting for the follower.
  // False once the follower has gone (hung up, or fallen behind by more
  // than FollowerBacklogLimit bytes): it hears nothing more.
  [[nodiscard]] virtual bool Pass(const std::string& line) = 0;
  // The line has ended; the last thing the follower hears.
  virtual void End() = 0;
};
// Makes the way to the sender of the message being answered, when the line
// keeps it.
using MakeFollower = std::function<std::unique_ptr<RemoteFollower>()>;

class RemoteEvents {
 public:
  virtual ~RemoteEvents() = default;
  // A message within RemoteMessageLimit bytes arrived; the returned answer
  // goes back to the sender. A message that asks to follow keeps the way to
  // the sender open through makeFollower, after the answer.
  [[nodiscard]] virtual std::string MessageReceived(const std::string& message,
                                                    const MakeFollower& makeFollower) = 0;
  virtual void Noted(RemoteNote note) = 0;
};

// Serves its address while it lives.
class RemoteService {
 public:
  virtual ~RemoteService() = default;
};

enum class Delivery {
  Answered,
  NoServer,     // nobody serves the address
  NoAnswer,     // it was served, but no answer came in time
  Unreachable,  // the way to the address hung: whether a copy serves it is unknown
};

struct RemoteAnswer {
  Delivery delivery = Delivery::NoServer;
  std::string text;
};

class RemoteChannel {
 public:
  virtual ~RemoteChannel() = default;
  // address: letters and digits. While another copy of the program serves
  // the address, the service notes so, waits, and takes the address over
  // once that copy quits. nullptr when the desktop offers no channel.
  [[nodiscard]] virtual std::unique_ptr<RemoteService> Serve(const std::string& address,
                                                             RemoteEvents& events) = 0;
  // The addresses that copies of the program of this user serve, as far as
  // they can be found by deadlineMSecs (on NowMSecs's clock); a copy may have
  // gone, or an address be left by one that crashed, by the time it is sent
  // to. Each address once, in any order.
  [[nodiscard]] virtual std::vector<std::string> ServedAddresses(int64_t deadlineMSecs) = 0;
  // Returns by deadlineMSecs (on NowMSecs's clock), whatever the other side does.
  [[nodiscard]] virtual RemoteAnswer Send(const std::string& address, const std::string& message,
                                          int64_t deadlineMSecs) = 0;
  // Sends a message that asks to follow, as Send does, and hands received
  // the answer and then each text the copy passes on (EncodeStreamItem),
  // as it comes, until received returns false or the copy has gone. The
  // answer comes by deadlineMSecs or not at all; what follows takes as long
  // as the line runs. The answer's text is all in received.
  [[nodiscard]] virtual Delivery Follow(
      const std::string& address, const std::string& message, int64_t deadlineMSecs,
      const std::function<bool(const std::string&)>& received) = 0;
  // Milliseconds on a clock that every process of the session reads alike
  // and that nobody sets (not the time of day).
  [[nodiscard]] virtual int64_t NowMSecs() = 0;
};

}  // namespace morvane::port
