// The caller's side of the local socket, and what it shares with the
// running copy's side (LocalSocketChannel): the socket folder, the frame of
// a message and a descriptor's ownership. No Qt, so that a call loads no
// toolkit.
#pragma once

#include <sys/un.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "port/RemoteChannel.h"

namespace morvane::localsocket {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept;
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();
  [[nodiscard]] int Get() const { return fd_; }
  [[nodiscard]] bool Valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// A real folder (no symbolic link), owned by this user, mode 0700.
[[nodiscard]] bool IsPrivateFolder(const std::string& path);

enum class FolderUse { Serve, Call };
// <runtime folder>/morvane (linuxprocess::RuntimeFolder). Serve makes the
// folder where it is missing. Empty when there is no folder, or it is
// not private (whatever stands there is left as it is).
[[nodiscard]] std::string SocketFolder(FolderUse use);

// A frame: the length as 4 bytes, big-endian, then the bytes.
[[nodiscard]] std::string Frame(const std::string& text);
enum class FrameState { Incomplete, Complete, TooLarge };
// Reads the frame at the start of buffer into text.
[[nodiscard]] FrameState ReadFrame(const std::string& buffer, std::string& text);

// nullopt for a path that no socket address holds.
[[nodiscard]] std::optional<sockaddr_un> SocketAddress(const std::string& path);

using Moment = std::chrono::steady_clock::time_point;
[[nodiscard]] port::RemoteAnswer Send(const std::string& path, const std::string& message,
                                      Moment deadline);
// As Send, with a message that follows: hands received the answer (by the
// deadline) and then each frame that follows, until received returns false
// or the copy hangs up. Answered once the answer came.
[[nodiscard]] port::Delivery Follow(const std::string& path, const std::string& message,
                                    Moment deadline,
                                    const std::function<bool(const std::string&)>& received);
// The names of the sockets in folder: each one a copy serves, or one a copy
// that crashed left.
[[nodiscard]] std::vector<std::string> ServedAddresses(const std::string& folder);

}  // namespace morvane::localsocket
