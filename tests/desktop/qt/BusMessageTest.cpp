// The caller's own D-Bus wire format: what it sends reads back, a reply in
// either byte order is read, and no message cut short or lying about its
// sizes is read as something else.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "BusMessage.h"

namespace {

using sessionbus::Message;
using sessionbus::MessageType;
using sessionbus::Parse;

// A reply as a bus sends it: REPLY_SERIAL, and with a body, its SIGNATURE
// and one string, in the order that endian ('l' or 'B') names.
std::string Reply(char endian, MessageType type, uint32_t replySerial, const std::string* body,
                  const std::string& errorName = {}) {
  std::string bytes;
  // Pads with NUL up to the next multiple of to; e.g. a size of 20 with to 8 becomes 24. Header
  // fields and the body start on 8-byte boundaries, 32-bit numbers on 4.
  const auto align = [&](std::size_t to) { bytes.resize((bytes.size() + to - 1) / to * to, '\0'); };
  const auto u32 = [&](uint32_t value) {
    align(4);
    for (int i = 0; i < 4; ++i) {
      // 'l' writes the lowest byte first and 'B' the highest, so 7 becomes 07 00 00 00 or 00 00 00
      // 07.
      const int shift = endian == 'l' ? 8 * i : 8 * (3 - i);
      bytes += static_cast<char>(value >> shift);
    }
  };
  // A string is its byte length, the bytes, and a NUL the length does not count.
  const auto text = [&](const std::string& value) {
    u32(static_cast<uint32_t>(value.size()));
    bytes += value + '\0';
  };
  // Byte order, message type, flags 0 and protocol version 1.
  bytes += {endian, static_cast<char>(type), '\0', '\1'};
  // The body is one string: 4 length bytes, the text and its NUL.
  u32(body ? static_cast<uint32_t>(4 + body->size() + 1) : 0);
  u32(7);
  // The header-field array's length is not known yet; it is written as 0 here and patched at
  // offset 12 below.
  u32(0);
  // Each header field starts on an 8-byte boundary: its code, a one-byte signature length, its
  // type letter and a NUL, then the value.
  align(8);
  bytes += {'\5', '\1', 'u', '\0'};
  u32(replySerial);
  if (!errorName.empty()) {
    align(8);
    bytes += {'\4', '\1', 's', '\0'};
    text(errorName);
  }
  if (body) {
    align(8);
    // The SIGNATURE field's value is itself a signature, whose length is one byte, so "s" and its
    // NUL follow with no padding.
    bytes += {'\x08', '\1', 'g', '\0', '\1', 's', '\0'};
  }
  const std::size_t fieldsEnd = bytes.size();
  // The array runs from offset 16 to the end of the last field, without the padding before the
  // body. With only REPLY_SERIAL that is 4 bytes of field header and 4 of value, so 8.
  const auto length = static_cast<uint32_t>(fieldsEnd - 16);
  for (int i = 0; i < 4; ++i) {
    bytes[12 + i] = static_cast<char>(endian == 'l' ? length >> (8 * i) : length >> (8 * (3 - i)));
  }
  // The header is padded to 8 bytes before the body starts.
  align(8);
  if (body) text(*body);
  return bytes;
}

// Argument lengths 0 to 19 put the string's end, and so the padding after it, at every offset
// modulo 8. An empty buffer afterwards shows TakeMessage removed exactly the one message.
TEST(BusMessageTest, ACallReadsBackWhateverItsArgumentsLength) {
  for (std::size_t length = 0; length < 20; ++length) {
    const std::string argument(length, 'm');
    std::string buffer =
        sessionbus::MethodCall(2, {"io.morvane.Morvane.i0123456789abcdef", "/io/morvane/Morvane",
                                   "io.morvane.Morvane", "Command", argument});
    Message message;
    ASSERT_EQ(sessionbus::TakeMessage(buffer, message), Parse::Done) << "length " << length;
    EXPECT_EQ(message.type, MessageType::MethodCall) << "length " << length;
    EXPECT_EQ(message.text, argument) << "length " << length;
    EXPECT_TRUE(buffer.empty()) << "length " << length;
  }
}

// Three replies in one buffer are taken one per call in order. Once the buffer is used up, the
// next call reports Incomplete.
TEST(BusMessageTest, RepliesInEitherByteOrderAreReadOneAfterTheOther) {
  const std::string answer = "残り 41:23";
  for (const char endian : {'l', 'B'}) {
    std::string buffer =
        Reply(endian, MessageType::MethodReturn, 1, nullptr) +
        Reply(endian, MessageType::MethodReturn, 2, &answer) +
        Reply(endian, MessageType::Error, 3, nullptr, "org.freedesktop.DBus.Error.ServiceUnknown");
    Message message;
    ASSERT_EQ(sessionbus::TakeMessage(buffer, message), Parse::Done) << endian;
    EXPECT_EQ(message.replySerial, 1u) << endian;
    EXPECT_FALSE(message.text) << endian;
    ASSERT_EQ(sessionbus::TakeMessage(buffer, message), Parse::Done) << endian;
    EXPECT_EQ(message.type, MessageType::MethodReturn) << endian;
    EXPECT_EQ(message.replySerial, 2u) << endian;
    EXPECT_EQ(message.text, answer) << endian;
    ASSERT_EQ(sessionbus::TakeMessage(buffer, message), Parse::Done) << endian;
    EXPECT_EQ(message.type, MessageType::Error) << endian;
    EXPECT_EQ(message.errorName, "org.freedesktop.DBus.Error.ServiceUnknown") << endian;
    EXPECT_EQ(sessionbus::TakeMessage(buffer, message), Parse::Incomplete) << endian;
  }
}

// Every prefix shorter than the whole reply, none at all included, must report Incomplete and
// leave the buffer its size, so the call can be repeated once more bytes arrive.
TEST(BusMessageTest, AMessageCutShortWaitsForTheRest) {
  const std::string answer = "answer";
  const std::string whole = Reply('l', MessageType::MethodReturn, 2, &answer);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    std::string buffer = whole.substr(0, size);
    Message message;
    EXPECT_EQ(sessionbus::TakeMessage(buffer, message), Parse::Incomplete) << size << " bytes";
    EXPECT_EQ(buffer.size(), size) << size << " bytes";
  }
}

TEST(BusMessageTest, AMessageThatLiesAboutItsSizesIsUnreadable) {
  const std::string answer = "answer";
  const std::string whole = Reply('l', MessageType::MethodReturn, 2, &answer);
  // The body is one string of 4 + 6 + 1 = 11 bytes, so bodyAt is the offset of its length word.
  const std::size_t bodyAt = whole.size() - (4 + answer.size() + 1);
  struct Case {
    const char* what;
    std::size_t at;
    std::string bytes;
  };
  // Each case overwrites bytes of an otherwise whole reply. The cases are a byte order that is
  // neither 'l' nor 'B', a body or field-array length of 0xFFFFFFFF, and REPLY_SERIAL's type
  // letter at offset 18 turned into 'v'. The last is a body string length of 64 where only 11 body
  // bytes exist.
  const Case cases[] = {
      {.what = "no byte order", .at = 0, .bytes = "x"},
      {.what = "a body of 4 GiB", .at = 4, .bytes = "\xFF\xFF\xFF\xFF"},
      {.what = "fields of 4 GiB", .at = 12, .bytes = "\xFF\xFF\xFF\xFF"},
      {.what = "a field of no known type", .at = 17, .bytes = "\x01v"},
      {.what = "a body string past the body", .at = bodyAt, .bytes = "\x40"},
  };
  for (const Case& c : cases) {
    std::string buffer = whole;
    buffer.replace(c.at, c.bytes.size(), c.bytes);
    Message message;
    EXPECT_EQ(sessionbus::TakeMessage(buffer, message), Parse::Unreadable) << c.what;
  }
}

}  // namespace
