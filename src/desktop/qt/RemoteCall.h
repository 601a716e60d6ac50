// A command line's call to a running copy on a Linux desktop, without Qt:
// the bus first, then the socket, so that a line and a caller that see
// different sessions still meet.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "port/RemoteChannel.h"

namespace morvane::remotecall {

// Returns by deadlineMSecs, on NowMSecs's clock.
[[nodiscard]] port::RemoteAnswer Send(const std::string& address, const std::string& message,
                                      int64_t deadlineMSecs);
// Follows the copy at address the same way (port::RemoteChannel::Follow).
[[nodiscard]] port::Delivery Follow(const std::string& address, const std::string& message,
                                    int64_t deadlineMSecs,
                                    const std::function<bool(const std::string&)>& received);
// The addresses served on the bus or the socket folder; returns by
// deadlineMSecs.
[[nodiscard]] std::vector<std::string> ServedAddresses(int64_t deadlineMSecs);
// The steady clock, in milliseconds.
[[nodiscard]] int64_t NowMSecs();

}  // namespace morvane::remotecall
