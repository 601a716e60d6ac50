#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Win32RemoteChannel.h"
#include "line/RemoteCommand.h"

namespace {

// Answers each message with its length, so that an answer never runs into
// the limit itself.
struct Receiver : port::RemoteEvents {
  std::vector<std::string> received;

  std::string MessageReceived(const std::string& message) override {
    received.push_back(message);
    return std::to_string(message.size()) + " バイト";
  }
};

constexpr char Address[] = "Morvane0123456789abcdef";

TEST(Win32RemoteChannelTest, MessagesAndAnswersArriveWhole) {
  Win32RemoteChannel channel;
  Receiver receiver;
  const std::unique_ptr<port::RemoteService> service = channel.Serve(Address, receiver);
  ASSERT_NE(service, nullptr);
  const std::string messages[] = {
      "--status",
      "",
      std::string("a\0b\r\n", 5),
      "--period 1500 残り",
      std::string(RemoteMessageLimit, 'x'),
  };
  for (const std::string& message : messages) {
    const port::RemoteAnswer answer = channel.Send(Address, message, 1000);
    EXPECT_EQ(answer.delivery, port::Delivery::Answered) << message.size();
    EXPECT_EQ(answer.text, std::to_string(message.size()) + " バイト");
    ASSERT_FALSE(receiver.received.empty());
    EXPECT_EQ(receiver.received.back(), message);
  }
  EXPECT_EQ(receiver.received.size(), std::size(messages));
}

TEST(Win32RemoteChannelTest, OneServerForEachAddress) {
  Win32RemoteChannel channel;
  Receiver first;
  Receiver second;
  std::unique_ptr<port::RemoteService> service = channel.Serve(Address, first);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(channel.Serve(Address, second), nullptr) << "another copy of the program";
  const std::unique_ptr<port::RemoteService> other = channel.Serve("Morvane1", second);
  ASSERT_NE(other, nullptr);

  EXPECT_EQ(channel.Send(Address, "a", 1000).delivery, port::Delivery::Answered);
  EXPECT_EQ(channel.Send("Morvane1", "b", 1000).delivery, port::Delivery::Answered);
  EXPECT_EQ(channel.Send("Morvane2", "c", 1000).delivery, port::Delivery::NoServer);
  EXPECT_EQ(first.received, std::vector<std::string>{"a"});
  EXPECT_EQ(second.received, std::vector<std::string>{"b"});

  service.reset();
  EXPECT_EQ(channel.Send(Address, "d", 1000).delivery, port::Delivery::NoServer);
  EXPECT_NE(channel.Serve(Address, second), nullptr) << "free again";
}

TEST(Win32RemoteChannelTest, WhatIsNotAMessageOfOursIsDropped) {
  Win32RemoteChannel channel;
  Receiver receiver;
  const std::unique_ptr<port::RemoteService> service = channel.Serve(Address, receiver);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(channel.Send(Address, std::string(RemoteMessageLimit + 1, 'x'), 1000).delivery,
            port::Delivery::NoAnswer);

  // Any program may send the server window a WM_COPYDATA, from a window
  // that could take an answer.
  const HWND server = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, L"Morvane0123456789abcdef");
  ASSERT_NE(server, nullptr);
  const HWND sender =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(sender, nullptr);
  std::string text = "--quit";
  COPYDATASTRUCT foreign{0, static_cast<DWORD>(text.size()), text.data()};
  EXPECT_EQ(SendMessageW(server, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                         reinterpret_cast<LPARAM>(&foreign)),
            FALSE);
  DestroyWindow(sender);
  EXPECT_TRUE(receiver.received.empty());
}

}  // namespace
