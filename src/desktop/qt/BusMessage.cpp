/*
 * Builds little-endian D-Bus method calls and reads the bus's messages back out of a byte buffer.
 * Writer appends values with the wire format's padding. MethodCall writes the fixed header with
 * the fields' length left open, patches that length once the fields are written, then appends the
 * body. TakeMessage checks the fixed header's lengths, waits until the whole message is buffered,
 * then reads the header fields and a one-string body through Reader, whose reads fail instead of
 * passing the end they were given.
 */
#include "BusMessage.h"

#include <cstring>
#include <utility>

namespace sessionbus {

namespace {

// The bus sends the caller little more than its replies; a message of more
// than this is not read.
constexpr std::size_t MessageLimit = 1 << 20;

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
  // Pads with zeros up to the next multiple of to, so at size 13 Align(8) adds 3 bytes to reach
  // 16.
  void Align(std::size_t to) { bytes_.resize((bytes_.size() + to - 1) / to * to, '\0'); }
  void U32(uint32_t value) {
    Align(4);
    // Writes the lowest byte first, so the value lands little-endian, as the 'l' in the header
    // declares.
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(value >> shift));
  }
  // Writes a U32 length, the bytes, then a terminating zero that the length does not count.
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
  // Each header field starts on an 8-byte boundary with its code byte and the variant's signature.
  // The value follows as a signature for "g" and as a string otherwise.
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
  // Overwrites four bytes already written, low byte first, so at + 3 must lie inside the buffer.
  void PatchU32(std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>(value >> (8 * i));
  }
  [[nodiscard]] std::size_t Size() const { return bytes_.size(); }
  [[nodiscard]] std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads a message of either byte order; a read past its end fails.
class Reader {
 public:
  // big_ follows the message's first byte: 'B' reads big-endian, and any other byte reads
  // little-endian.
  Reader(const std::string& bytes, std::size_t at, std::size_t end)
      : bytes_(bytes), at_(at), end_(end), big_(!bytes.empty() && bytes[0] == 'B') {}
  [[nodiscard]] bool Ok() const { return ok_; }
  [[nodiscard]] bool AtEnd() const { return at_ >= end_; }
  // Moves at_ with no bounds check, so a position past end_ makes the next read fail.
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
      // Builds the value most significant byte first. Little-endian takes bytes 3, 2, 1, 0, so 01
      // 00 00 00 reads as 1.
      const auto byte = static_cast<uint8_t>(bytes_[at_ + (big_ ? i : 3 - i)]);
      value = value << 8 | byte;
    }
    at_ += 4;
    return value;
  }
  // Also fails once an earlier read has failed, so String does not use the 0 left by a failed U32.
  // It needs room for the terminating zero, which it skips.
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

}  // namespace

std::string MethodCall(uint32_t serial, const Call& call) {
  Writer body;
  if (call.argument) body.String(*call.argument);
  Writer message;
  // Writes 'l' for little-endian, 1 for a method call, no flags, and protocol version 1.
  for (const uint8_t byte : {uint8_t{'l'}, uint8_t{1}, uint8_t{0}, uint8_t{1}}) message.Byte(byte);
  message.U32(static_cast<uint32_t>(body.Size()));
  message.U32(serial);
  message.U32(0);  // the fields' length, patched below
  message.Field(Field::Path, "o", call.path);
  message.Field(Field::Interface, "s", call.interface);
  message.Field(Field::Member, "s", call.member);
  message.Field(Field::Destination, "s", call.destination);
  if (call.argument) message.Field(Field::Signature, "g", "s");
  // Offset 12 holds the length of the fields array, counted from byte 16 where the array starts
  // and not counting the padding after it.
  message.PatchU32(12, static_cast<uint32_t>(message.Size() - 16));
  // The body starts on an 8-byte boundary, so the header is padded up to one.
  message.Align(8);
  return message.Bytes() + body.Bytes();
}

Parse TakeMessage(std::string& buffer, Message& message) {
  if (buffer.size() < 16) return Parse::Incomplete;
  if (buffer[0] != 'l' && buffer[0] != 'B') return Parse::Unreadable;
  Reader fixed(buffer, 4, 16);
  const uint32_t bodyLength = fixed.U32();
  (void)fixed.U32();  // serial
  const uint32_t fieldsLength = fixed.U32();
  // Lengths over the limit are refused before any size is computed from them, which keeps bodyAt +
  // bodyLength far from overflow.
  if (bodyLength > MessageLimit || fieldsLength > MessageLimit) return Parse::Unreadable;
  // For example, fieldsLength 61 gives (16 + 61 + 7) / 8 * 8 = 80 as the body's start.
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
    // Any variant type other than these four makes the whole message unreadable, since its size
    // could not be skipped.
    if (type == "s" || type == "o") {
      text = fields.String();
    } else if (type == "g") {
      text = fields.Signature();
    } else if (type == "u") {
      number = fields.U32();
    } else {
      return Parse::Unreadable;
    }
    // Fields with codes that are not kept are read and then dropped.
    if (code == Field::ReplySerial) message.replySerial = number;
    if (code == Field::ErrorName) message.errorName = text;
    if (code == Field::Signature) signature = text;
  }
  if (!fields.Ok()) return Parse::Unreadable;
  // Only a body whose signature is exactly one string is read. Other bodies leave text empty, yet
  // the message still counts as taken.
  if (signature == "s") {
    Reader body(buffer, bodyAt, end);
    std::string text = body.String();
    if (!body.Ok()) return Parse::Unreadable;
    message.text = std::move(text);
  }
  // Only Done takes bytes out of buffer. Incomplete and Unreadable leave it untouched.
  buffer.erase(0, end);
  return Parse::Done;
}

}  // namespace sessionbus
