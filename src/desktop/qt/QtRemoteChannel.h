// Commands between processes of the user on a Linux desktop: the D-Bus
// session bus, the desktop's own way, as io.morvane.Morvane.i<address> with
// an object /io/morvane/Morvane whose methods are the commands; without a
// session bus (a bare X session), a local socket in $XDG_RUNTIME_DIR that
// only the user may reach.
#pragma once

#include "desktop/RemoteChannel.h"

class QtRemoteChannel final : public port::RemoteChannel {
 public:
  [[nodiscard]] std::unique_ptr<port::RemoteService> Serve(const std::string& address,
                                                           port::RemoteEvents& events) override;
  [[nodiscard]] port::RemoteAnswer Send(const std::string& address, const std::string& message,
                                        int32_t timeoutMs) override;
};
