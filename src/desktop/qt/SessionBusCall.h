// The caller's side of the D-Bus session bus: one method call to a running
// copy, through libdbus, the system's own D-Bus library. No Qt, so that a
// call costs about what `dbus-send` costs.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace morvane::sessionbus {

// What the caller and the running copy's BusService agree on.
inline constexpr char ObjectPath[] = "/io/morvane/Morvane";
inline constexpr char Interface[] = "io.morvane.Morvane";
// The signals a running copy sends each follower alone: Changed(s line),
// and Ended() when the line ends.
inline constexpr char ChangedSignal[] = "Changed";
inline constexpr char EndedSignal[] = "Ended";
// io.morvane.Morvane.i<address>: a bus name's element may not begin with a
// digit.
[[nodiscard]] std::string ServiceName(const std::string& address);

enum class Outcome {
  Answered,
  NoServer,  // the bus answered: nobody owns the name
  NoAnswer,  // the owner did not answer in time
  NoBus,     // no session bus in this session
  Wedged,    // the bus did not let the caller connect in time
};
struct BusAnswer {
  Outcome outcome = Outcome::NoBus;
  std::string text;
};

using Moment = std::chrono::steady_clock::time_point;
// Calls Command(message) of the copy at address on the bus of
// $DBUS_SESSION_BUS_ADDRESS (its unix: entries). Gives the bus until
// connectBy to take the caller, and the copy until deadline to answer;
// returns by then, whatever the bus does.
[[nodiscard]] BusAnswer Send(const std::string& address, const std::string& message,
                             Moment connectBy, Moment deadline);
// As Send, with a message that follows; Answered once the answer came.
// Hands received the answer, then each signal of the copy as a stream item,
// until received returns false, the copy leaves the bus or the bus goes.
[[nodiscard]] BusAnswer Follow(const std::string& address, const std::string& message,
                               Moment connectBy, Moment deadline,
                               const std::function<bool(const std::string&)>& received);
// The addresses whose names are owned on the bus: each a copy that serves
// there. Empty when the bus does not take the caller and answer by deadline.
[[nodiscard]] std::vector<std::string> ServedAddresses(Moment deadline);

}  // namespace morvane::sessionbus
