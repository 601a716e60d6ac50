#include "SessionBusCall.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "BusMessage.h"
#include "LocalSocketCall.h"

namespace sessionbus {

std::string ServiceName(const std::string& address) {
  return std::string(Interface) + ".i" + address;
}

namespace {

using localsocket::Descriptor;

constexpr char BusName[] = "org.freedesktop.DBus";
constexpr char BusPath[] = "/org/freedesktop/DBus";
// The caller's two calls, sent together: the bus's Hello, then the command.
constexpr uint32_t HelloSerial = 1;
constexpr uint32_t CommandSerial = 2;
int LeftMSecs(Moment by) {
  return static_cast<int>(std::max<int64_t>(
      std::chrono::ceil<std::chrono::milliseconds>(by - std::chrono::steady_clock::now()).count(),
      0));
}

// Waits until fd has one of events, or the moment passed (false).
bool WaitFor(int fd, short events, Moment by) {
  pollfd watched{fd, events, 0};
  for (;;) {
    const int result = poll(&watched, 1, LeftMSecs(by));
    if (result > 0) return true;
    if (result == 0 || errno != EINTR) return false;
  }
}

enum class Io { Done, Late, Failed };

Io WriteAll(int fd, std::string bytes, Moment by) {
  while (!bytes.empty()) {
    if (!WaitFor(fd, POLLOUT, by)) return Io::Late;
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno != EAGAIN && errno != EINTR) return Io::Failed;
    if (sent > 0) bytes.erase(0, static_cast<std::size_t>(sent));
  }
  return Io::Done;
}

// Reads more of the bus's bytes into buffer.
Io ReadMore(int fd, std::string& buffer, Moment by) {
  std::array<char, 4096> chunk{};
  for (;;) {
    if (!WaitFor(fd, POLLIN, by)) return Io::Late;
    const ssize_t got = read(fd, chunk.data(), chunk.size());
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got <= 0) return Io::Failed;
    buffer.append(chunk.data(), static_cast<std::size_t>(got));
    return Io::Done;
  }
}

// The %-escapes of an address's value undone.
std::string Unescaped(const std::string& value) {
  const auto hex = [&](std::size_t at) {
    return at < value.size() && std::isxdigit(static_cast<unsigned char>(value[at])) != 0;
  };
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && hex(i + 1) && hex(i + 2)) {
      text += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      text += value[i];
    }
  }
  return text;
}

// The socket addresses of the bus's unix: entries, in their order.
std::vector<sockaddr_un> BusSockets(const std::string& busAddress) {
  std::vector<sockaddr_un> sockets;
  std::size_t begin = 0;
  while (begin < busAddress.size()) {
    const std::size_t end = std::min(busAddress.find(';', begin), busAddress.size());
    const std::string entry = busAddress.substr(begin, end - begin);
    begin = end + 1;
    if (entry.rfind("unix:", 0) != 0) continue;
    std::size_t keyAt = 5;
    while (keyAt < entry.size()) {
      const std::size_t keyEnd = std::min(entry.find(',', keyAt), entry.size());
      const std::string pair = entry.substr(keyAt, keyEnd - keyAt);
      keyAt = keyEnd + 1;
      const std::size_t equals = pair.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = pair.substr(0, equals);
      const std::string path = Unescaped(pair.substr(equals + 1));
      const bool abstract = key == "abstract";
      if ((key != "path" && !abstract) || path.size() + 1 >= sizeof sockaddr_un{}.sun_path) {
        continue;
      }
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
      sockets.push_back(address);
    }
  }
  return sockets;
}

socklen_t AddressLength(const sockaddr_un& address) {
  const bool abstract = address.sun_path[0] == '\0';
  const std::size_t length =
      std::strlen(address.sun_path + (abstract ? 1 : 0)) + (abstract ? 1 : 0);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length);
}

enum class Connection { Connected, Refused, Late };

// Connects to the bus and authenticates as this user, by the moment.
Connection Connect(const sockaddr_un& address, Moment by, Descriptor& connected) {
  Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const int waitMSecs = std::max(LeftMSecs(by), 1);
  const timeval wait{waitMSecs / 1000, waitMSecs % 1000 * 1000};
  if (!fd.Valid() || setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) != 0) {
    return Connection::Refused;
  }
  if (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), AddressLength(address)) != 0) {
    return errno == EAGAIN || errno == EINPROGRESS || errno == EINTR ? Connection::Late
                                                                     : Connection::Refused;
  }
  if (fcntl(fd.Get(), F_SETFL, O_NONBLOCK) != 0) return Connection::Refused;
  std::string hexUid;
  for (const char digit : std::to_string(geteuid())) {
    constexpr char Hex[] = "0123456789abcdef";
    hexUid += Hex[static_cast<uint8_t>(digit) >> 4];
    hexUid += Hex[static_cast<uint8_t>(digit) & 0x0F];
  }
  const Io sent = WriteAll(fd.Get(), std::string(1, '\0') + "AUTH EXTERNAL " + hexUid + "\r\n", by);
  if (sent != Io::Done) return sent == Io::Late ? Connection::Late : Connection::Refused;
  std::string line;
  while (line.find("\r\n") == std::string::npos) {
    const Io got = ReadMore(fd.Get(), line, by);
    if (got != Io::Done) return got == Io::Late ? Connection::Late : Connection::Refused;
    if (line.size() > 512) return Connection::Refused;
  }
  if (line.rfind("OK ", 0) != 0) return Connection::Refused;
  connected = std::move(fd);
  return Connection::Connected;
}

// Reads messages until the reply to serial, by the moment.
std::optional<Message> ReplyTo(int fd, std::string& buffer, uint32_t serial, Moment by,
                               bool& late) {
  for (;;) {
    Message message;
    switch (TakeMessage(buffer, message)) {
      case Parse::Done:
        if ((message.type == MessageType::MethodReturn || message.type == MessageType::Error) &&
            message.replySerial == serial) {
          return message;
        }
        continue;
      case Parse::Unreadable: return std::nullopt;
      case Parse::Incomplete: break;
    }
    const Io got = ReadMore(fd, buffer, by);
    if (got != Io::Done) {
      late = got == Io::Late;
      return std::nullopt;
    }
  }
}

}  // namespace

BusAnswer Send(const std::string& address, const std::string& message, Moment connectBy,
               Moment deadline) {
  const char* busAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (busAddress == nullptr || *busAddress == '\0') return {Outcome::NoBus, {}};
  Descriptor fd;
  bool late = false;
  for (const sockaddr_un& socket : BusSockets(busAddress)) {
    const Connection connection = Connect(socket, connectBy, fd);
    if (connection == Connection::Connected) break;
    late = late || connection == Connection::Late;
  }
  if (!fd.Valid()) return {late ? Outcome::Wedged : Outcome::NoBus, {}};
  const Io sent = WriteAll(
      fd.Get(),
      "BEGIN\r\n" + MethodCall(HelloSerial, {BusName, BusPath, BusName, "Hello", std::nullopt}) +
          MethodCall(CommandSerial,
                     {ServiceName(address), ObjectPath, Interface, "Command", message}),
      connectBy);
  if (sent != Io::Done) return {sent == Io::Late ? Outcome::Wedged : Outcome::NoBus, {}};
  std::string buffer;
  const std::optional<Message> hello = ReplyTo(fd.Get(), buffer, HelloSerial, connectBy, late);
  if (!hello) return {late ? Outcome::Wedged : Outcome::NoBus, {}};
  if (hello->type == MessageType::Error) return {Outcome::NoBus, {}};
  const std::optional<Message> reply = ReplyTo(fd.Get(), buffer, CommandSerial, deadline, late);
  if (!reply) return {Outcome::NoAnswer, {}};
  if (reply->type == MessageType::MethodReturn && reply->text) {
    return {Outcome::Answered, *reply->text};
  }
  if (reply->errorName == "org.freedesktop.DBus.Error.ServiceUnknown" ||
      reply->errorName == "org.freedesktop.DBus.Error.NameHasNoOwner") {
    return {Outcome::NoServer, {}};
  }
  return {Outcome::NoAnswer, {}};
}

}  // namespace sessionbus
