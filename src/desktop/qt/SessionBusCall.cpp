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
// The bus sends the caller little more than the two replies; a message of
// more than this is not read.
constexpr std::size_t MessageLimit = 1 << 20;

enum class MessageType : uint8_t { MethodCall = 1, MethodReturn = 2, Error = 3 };
enum class Field : uint8_t {
  Path = 1,
  Interface = 2,
  Member = 3,
  ErrorName = 4,
  ReplySerial = 5,
  Destination = 6,
  Signature = 8,
};

// A message in the bus's wire format, little-endian.
class Writer {
 public:
  void Byte(uint8_t value) { bytes_ += static_cast<char>(value); }
  void Align(std::size_t to) { bytes_.resize((bytes_.size() + to - 1) / to * to, '\0'); }
  void U32(uint32_t value) {
    Align(4);
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(value >> shift));
  }
  void String(const std::string& text) {
    U32(static_cast<uint32_t>(text.size()));
    bytes_ += text;
    Byte(0);
  }
  void Signature(const std::string& text) {
    Byte(static_cast<uint8_t>(text.size()));
    bytes_ += text;
    Byte(0);
  }
  void Field(sessionbus::Field code, const char* signature, const std::string& value) {
    Align(8);
    Byte(static_cast<uint8_t>(code));
    Signature(signature);
    if (std::strcmp(signature, "g") == 0) {
      Signature(value);
    } else {
      String(value);
    }
  }
  void PatchU32(std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>(value >> (8 * i));
  }
  [[nodiscard]] std::size_t Size() const { return bytes_.size(); }
  [[nodiscard]] std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

struct Call {
  std::string destination;
  std::string path;
  std::string interface;
  std::string member;
  std::optional<std::string> argument;  // a string, the call's one argument
};

std::string MethodCall(uint32_t serial, const Call& call) {
  Writer body;
  if (call.argument) body.String(*call.argument);
  Writer message;
  for (const uint8_t byte : {uint8_t{'l'}, uint8_t{1}, uint8_t{0}, uint8_t{1}}) message.Byte(byte);
  message.U32(static_cast<uint32_t>(body.Size()));
  message.U32(serial);
  message.U32(0);  // the fields' length, patched below
  message.Field(Field::Path, "o", call.path);
  message.Field(Field::Interface, "s", call.interface);
  message.Field(Field::Member, "s", call.member);
  message.Field(Field::Destination, "s", call.destination);
  if (call.argument) message.Field(Field::Signature, "g", "s");
  message.PatchU32(12, static_cast<uint32_t>(message.Size() - 16));
  message.Align(8);
  return message.Bytes() + body.Bytes();
}

// Reads a message of either byte order; a read past its end fails.
class Reader {
 public:
  Reader(const std::string& bytes, std::size_t at, std::size_t end)
      : bytes_(bytes), at_(at), end_(end), big_(!bytes.empty() && bytes[0] == 'B') {}
  [[nodiscard]] bool Ok() const { return ok_; }
  [[nodiscard]] bool AtEnd() const { return at_ >= end_; }
  void Align(std::size_t to) { at_ = (at_ + to - 1) / to * to; }
  uint8_t Byte() {
    if (at_ + 1 > end_) {
      ok_ = false;
      return 0;
    }
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  uint32_t U32() {
    Align(4);
    if (at_ + 4 > end_) {
      ok_ = false;
      return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<uint8_t>(bytes_[at_ + (big_ ? i : 3 - i)]);
      value = value << 8 | byte;
    }
    at_ += 4;
    return value;
  }
  std::string Text(std::size_t length) {
    if (!ok_ || at_ + length + 1 > end_) {
      ok_ = false;
      return {};
    }
    std::string text = bytes_.substr(at_, length);
    at_ += length + 1;
    return text;
  }
  std::string String() { return Text(U32()); }
  std::string Signature() { return Text(Byte()); }

 private:
  const std::string& bytes_;
  std::size_t at_;
  std::size_t end_;
  bool big_;
  bool ok_ = true;
};

struct Message {
  MessageType type = MessageType::MethodCall;
  uint32_t replySerial = 0;
  std::string errorName;
  std::optional<std::string> text;  // the body, when it is one string
};

enum class Parse { Incomplete, Done, Unreadable };

// The message at the start of buffer, which is then taken out of it.
Parse TakeMessage(std::string& buffer, Message& message) {
  if (buffer.size() < 16) return Parse::Incomplete;
  if (buffer[0] != 'l' && buffer[0] != 'B') return Parse::Unreadable;
  Reader fixed(buffer, 4, 16);
  const uint32_t bodyLength = fixed.U32();
  (void)fixed.U32();  // serial
  const uint32_t fieldsLength = fixed.U32();
  if (bodyLength > MessageLimit || fieldsLength > MessageLimit) return Parse::Unreadable;
  const std::size_t bodyAt = (16 + std::size_t{fieldsLength} + 7) / 8 * 8;
  const std::size_t end = bodyAt + bodyLength;
  if (buffer.size() < end) return Parse::Incomplete;
  message = Message{};
  message.type = static_cast<MessageType>(buffer[1]);
  std::string signature;
  Reader fields(buffer, 16, 16 + fieldsLength);
  while (fields.Ok() && !fields.AtEnd()) {
    fields.Align(8);
    const auto code = static_cast<Field>(fields.Byte());
    const std::string type = fields.Signature();
    std::string text;
    uint32_t number = 0;
    if (type == "s" || type == "o") {
      text = fields.String();
    } else if (type == "g") {
      text = fields.Signature();
    } else if (type == "u") {
      number = fields.U32();
    } else {
      return Parse::Unreadable;
    }
    if (code == Field::ReplySerial) message.replySerial = number;
    if (code == Field::ErrorName) message.errorName = text;
    if (code == Field::Signature) signature = text;
  }
  if (!fields.Ok()) return Parse::Unreadable;
  if (signature == "s") {
    Reader body(buffer, bodyAt, end);
    std::string text = body.String();
    if (!body.Ok()) return Parse::Unreadable;
    message.text = std::move(text);
  }
  buffer.erase(0, end);
  return Parse::Done;
}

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
