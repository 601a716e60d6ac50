#include "port/RemoteProtocol.h"

#include "text/IntConv.h"
#include "text/IsDigits.h"

std::string EncodeReply(const RemoteReply& reply) {
  return std::to_string(reply.exitCode) + "\n" + reply.output;
}

std::optional<RemoteReply> DecodeReply(const std::string& text) {
  const std::size_t newline = text.find('\n');
  int32_t code = 0;
  if (newline == std::string::npos || !IsDigits(text.substr(0, newline)) ||
      !TryParseInt32(text.substr(0, newline), code) || code > 255) {
    return std::nullopt;
  }
  return RemoteReply{code, text.substr(newline + 1)};
}
