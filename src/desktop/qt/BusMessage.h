// The D-Bus wire format, as far as a caller needs it: a method call with one
// string or none, and the messages the bus sends back, read without trusting
// a byte of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sessionbus {

enum class MessageType : uint8_t { MethodCall = 1, MethodReturn = 2, Error = 3 };

struct Call {
  std::string destination;
  std::string path;
  std::string interface;
  std::string member;
  std::optional<std::string> argument;  // a string, the call's one argument
};

// The call as the bus takes it, little-endian.
[[nodiscard]] std::string MethodCall(uint32_t serial, const Call& call);

struct Message {
  MessageType type = MessageType::MethodCall;
  uint32_t replySerial = 0;
  std::string errorName;
  std::optional<std::string> text;  // the body, when it is one string
};

enum class Parse { Incomplete, Done, Unreadable };

// Reads the message at the start of buffer into message and takes it out of
// buffer; Incomplete until buffer holds all of it.
[[nodiscard]] Parse TakeMessage(std::string& buffer, Message& message);

}  // namespace sessionbus
