/*
 * Tests the Win32 remote channel that copies of the program use to reach each other. One copy
 * serves an address through Serve, and callers reach it with Send, Follow and ServedAddresses.
 * Calls come from remote_caller.exe in a process of its own, started by CallerProcess with the
 * message in hex; this thread keeps running its messages meanwhile so that the server can answer,
 * and the caller's output file gives back the delivery and the answer. Other tests run a second
 * server on a thread of its own to take over an address, send handmade WM_COPYDATA messages, or
 * pose as a server to see what the channel refuses.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Win32RemoteChannel.h"
#include "port/RemoteProtocol.h"

namespace morvane {

namespace {

// Answers each message with its length, so that an answer never runs into
// the limit itself.
// Keeps the way to the sender of each message that begins with "follow".
struct Receiver : port::RemoteEvents {
  // Every message the server passed on, in the order they arrived.
  std::vector<std::string> received;
  std::vector<port::RemoteNote> notes;
  // Followers are kept here so that the test can call Pass on them after MessageReceived has
  // returned.
  std::vector<std::unique_ptr<port::RemoteFollower>> followers;

  std::string MessageReceived(const std::string& message,
                              const port::MakeFollower& makeFollower) override {
    received.push_back(message);
    if (message.starts_with("follow")) followers.push_back(makeFollower());
    // For example, "--status" is 8 bytes and gets the answer "8 バイト".
    return std::to_string(message.size()) + " バイト";
  }
  void Noted(port::RemoteNote note) override { notes.push_back(note); }
};

// Also the title of the server's window, which FindWindowExW looks up further down.
constexpr char Address[] = "Morvane0123456789abcdef";

// Runs the thread's messages until the process has ended, as the line's
// loop does while a caller waits.
void PumpUntilEnded(HANDLE process) {
  // WAIT_OBJECT_0 + 1 means input is waiting; the loop ends once the process has ended, or after
  // 10 seconds with neither.
  while (MsgWaitForMultipleObjects(1, &process, FALSE, 10'000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

// remote_caller.exe, beside the tests, in a process of its own: it sends
// the message (in hex) to the address and writes what came back to a file.
class CallerProcess {
 public:
  CallerProcess(const std::string& address, const std::string& hexMessage,
                const std::string& outName, const std::string& extra = {}) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder(exe);
    // Keeps the trailing separator, so the file names can be appended straight to folder.
    folder.erase(folder.find_last_of("\\/") + 1);
    out_ = folder + outName;
    // The program and output paths are quoted because the folder may contain spaces. The address
    // and the hex need no quotes.
    std::string command = "\"" + folder + "remote_caller.exe\" " + address + " " + hexMessage +
                          " \"" + out_ + "\"" + (extra.empty() ? "" : " " + extra);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // CreateProcessA may write into the command line it is given, so it gets the string's own
    // writable buffer.
    started_ = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_) != FALSE;
    // The constructor cannot ASSERT, so ADD_FAILURE records the failure, and Started and Output
    // then return early.
    if (!started_) ADD_FAILURE() << "remote_caller.exe did not start: " << GetLastError();
  }
  CallerProcess(const CallerProcess&) = delete;
  CallerProcess& operator=(const CallerProcess&) = delete;
  ~CallerProcess() {
    // Without a started process, process_ holds no handles to close.
    if (!started_) return;
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  [[nodiscard]] bool Started() const { return started_; }
  // What it wrote, once it has ended; the messages run meanwhile.
  [[nodiscard]] std::string Output() {
    if (!started_) return {};
    // Running this thread's messages while waiting is needed when this thread also serves the
    // address: otherwise the caller would wait for an answer this thread never gives.
    PumpUntilEnded(process_.hProcess);
    std::ifstream file(out_, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

 private:
  std::string out_;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

// A command line's call from a process of its own.
port::RemoteAnswer CallFromAnotherProcess(const std::string& address, const std::string& message) {
  std::string hex;
  // Two lower-case hex digits per byte: "ab" becomes "6162".
  for (const unsigned char c : message) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", c);
    hex += two;
  }
  // An empty message is sent as "-". RemoteCaller's loop needs two characters and finds '-' and
  // the terminator, so it decodes "-" to an empty message.
  CallerProcess caller(address, hex.empty() ? "-" : hex, "remote_caller.out");
  const std::string text = caller.Output();
  const std::size_t newline = text.find('\n');
  // Without a newline, the caller wrote nothing usable, and a default RemoteAnswer comes back.
  if (newline == std::string::npos) return {};
  // The first line is the delivery's number; everything after it is the answer text.
  return {static_cast<port::Delivery>(std::stoi(text.substr(0, newline))),
          text.substr(newline + 1)};
}

TEST(Win32RemoteChannelTest, MessagesAndAnswersArriveWhole) {
  Win32RemoteChannel channel;
  Receiver receiver;
  const std::unique_ptr<port::RemoteService> service = channel.Serve(Address, receiver);
  ASSERT_NE(service, nullptr);
  // The messages cover a NUL and CR LF inside the message, non-ASCII text, and exactly
  // RemoteMessageLimit bytes.
  const std::string messages[] = {
      "--status",
      std::string("a\0b\r\n", 5),
      "--period 1500 残り",
      std::string(RemoteMessageLimit, 'x'),
  };
  for (const std::string& message : messages) {
    const port::RemoteAnswer answer = CallFromAnotherProcess(Address, message);
    EXPECT_EQ(answer.delivery, port::Delivery::Answered) << message.size();
    EXPECT_EQ(answer.text, std::to_string(message.size()) + " バイト");
    ASSERT_FALSE(receiver.received.empty());
    EXPECT_EQ(receiver.received.back(), message);
  }
  EXPECT_EQ(receiver.received.size(), std::size(messages));
  // One byte over the limit: the caller gets NoAnswer, the core gets no message, and only an
  // Oversized note is recorded.
  EXPECT_EQ(CallFromAnotherProcess(Address, std::string(RemoteMessageLimit + 1, 'x')).delivery,
            port::Delivery::NoAnswer);
  EXPECT_EQ(receiver.notes, std::vector{port::RemoteNote::Oversized});
}

// Shared between the test and the second copy's thread. The flags are atomic because both threads
// read and write them.
struct SecondCopy {
  Receiver* receiver;
  std::atomic<bool> waiting = false;
  std::atomic<bool> stop = false;
};

DWORD WINAPI RunSecondCopy(void* parameter) {
  auto& copy = *static_cast<SecondCopy*>(parameter);
  Win32RemoteChannel channel;
  // The address is already served, so this copy waits for it, as the AnotherCopyServes note shows.
  const std::unique_ptr<port::RemoteService> service = channel.Serve(Address, *copy.receiver);
  // Set once Serve has returned, so the test knows the second copy is in place.
  copy.waiting = true;
  // Runs its messages, waking at least every 10 ms to look at stop.
  while (!copy.stop) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return 0;
}

TEST(Win32RemoteChannelTest, AFollowerThatStopsTakingMessagesHoldsTheLineUpOnceAndBriefly) {
  Win32RemoteChannel channel;
  Receiver receiver;
  const std::unique_ptr<port::RemoteService> service = channel.Serve(Address, receiver);
  // "follow", in hex.
  CallerProcess caller(Address, "666f6c6c6f77", "remote_follower.out", "hang");
  ASSERT_TRUE(caller.Started());
  const ULONGLONG began = GetTickCount64();
  // Runs messages for up to 10 seconds until the caller's "follow" arrives and leaves a follower.
  while (receiver.followers.empty() && GetTickCount64() - began < 10'000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  ASSERT_EQ(receiver.followers.size(), 1U);
  port::RemoteFollower& follower = *receiver.followers.front();
  EXPECT_TRUE(follower.Pass("one"));
  EXPECT_TRUE(follower.Pass("two"));
  // The follower sleeps now: the line waits for it once, briefly, and lets go.
  const ULONGLONG before = GetTickCount64();
  EXPECT_FALSE(follower.Pass("three"));
  EXPECT_LT(GetTickCount64() - before, 1000U);
  const ULONGLONG after = GetTickCount64();
  EXPECT_FALSE(follower.Pass("four"));
  EXPECT_LT(GetTickCount64() - after, 50U) << "it waited for a follower it let go";
  // The caller's record: the answer to the six-byte "follow", the two passed texts as it wrote
  // them, and the number of the delivery Follow returned.
  EXPECT_EQ(caller.Output(), "6 バイト\nline\none\nline\ntwo\n0\n");
}

TEST(Win32RemoteChannelTest, ASecondCopyWaitsAndTakesOver) {
  Win32RemoteChannel channel;
  Receiver first;
  Receiver second;
  std::unique_ptr<port::RemoteService> service = channel.Serve(Address, first);
  // The second copy on a thread of its own, as a process has one.
  SecondCopy copy{&second};
  const HANDLE thread = CreateThread(nullptr, 0, RunSecondCopy, &copy, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  while (!copy.waiting) Sleep(1);
  // The first copy still holds the address and answers.
  EXPECT_EQ(CallFromAnotherProcess(Address, "a").delivery, port::Delivery::Answered);
  // No one serves "Morvane2", so the call finds no server.
  EXPECT_EQ(channel.Send("Morvane2", "c", channel.NowMSecs() + 1000).delivery,
            port::Delivery::NoServer);

  // Dropping the first service frees the address. The loop then tries up to 20 times, 100 ms
  // apart, until the second copy has taken over and answers.
  service.reset();
  port::RemoteAnswer answer;
  for (int i = 0; i < 20 && answer.delivery != port::Delivery::Answered; ++i) {
    Sleep(100);
    answer = CallFromAnotherProcess(Address, "d");
  }
  EXPECT_EQ(answer.delivery, port::Delivery::Answered);
  copy.stop = true;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(first.received, std::vector<std::string>{"a"});
  EXPECT_EQ(second.received, std::vector<std::string>{"d"});
  // The second copy's notes: it waited for the address, and then took it over.
  EXPECT_EQ(second.notes,
            (std::vector{port::RemoteNote::AnotherCopyServes, port::RemoteNote::TookOver}));
}

TEST(Win32RemoteChannelTest, TheServedAddressesAreThoseOfTheServersThatServe) {
  Win32RemoteChannel channel;
  // With no server running, no addresses are served.
  EXPECT_EQ(channel.ServedAddresses(channel.NowMSecs() + 1000), std::vector<std::string>{});
  Receiver first;
  Receiver other;
  Receiver second;
  const std::unique_ptr<port::RemoteService> a = channel.Serve(Address, first);
  const std::unique_ptr<port::RemoteService> b = channel.Serve("Morvane2", other);
  // A copy that waits for an address serves none yet.
  SecondCopy copy{&second};
  const HANDLE thread = CreateThread(nullptr, 0, RunSecondCopy, &copy, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  while (!copy.waiting) Sleep(1);
  // The waiting copy's address appears once, from the first server, and the order is that of the
  // two Serve calls.
  const std::vector<std::string> expected = {Address, "Morvane2"};
  EXPECT_EQ(channel.ServedAddresses(channel.NowMSecs() + 1000), expected);
  copy.stop = true;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

// What any program may send a server window: a WM_COPYDATA that names a
// window for the answer.
BOOL SendForeign(HWND server, HWND answerTo, ULONG_PTR tag, std::string text) {
  // The fields are the tag, the size in bytes and the data. WM_COPYDATA's wParam carries the
  // window that sent the message, which here is the one named for the answer.
  COPYDATASTRUCT data{tag, static_cast<DWORD>(text.size()), text.data()};
  return static_cast<BOOL>(SendMessageW(server, WM_COPYDATA, reinterpret_cast<WPARAM>(answerTo),
                                        reinterpret_cast<LPARAM>(&data)));
}

TEST(Win32RemoteChannelTest, NoAnswerGoesToAServerOrIntoItsOwnProcess) {
  Win32RemoteChannel channel;
  Receiver one;
  Receiver two;
  const std::unique_ptr<port::RemoteService> first = channel.Serve(Address, one);
  const std::unique_ptr<port::RemoteService> second = channel.Serve("Morvane1", two);
  // The server windows are message-only windows titled with their address, so FindWindowExW under
  // HWND_MESSAGE finds them.
  const HWND server = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, L"Morvane0123456789abcdef");
  const HWND otherServer = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, L"Morvane1");
  ASSERT_NE(server, nullptr);
  ASSERT_NE(otherServer, nullptr);
  // Sixteen bytes come before the command, the length the posing server below echoes back as the
  // start of its answer.
  const std::string command = std::string(16, 't') + "--quit";
  constexpr ULONG_PTR CommandTag = 0x4D6F7276;
  // The server named as its own caller, and two servers as each other's:
  // refused at once, nothing runs, nothing answers back and forth.
  EXPECT_EQ(SendForeign(server, server, CommandTag, command), FALSE);
  EXPECT_EQ(SendForeign(server, otherServer, CommandTag, command), FALSE);
  EXPECT_EQ(SendForeign(otherServer, server, CommandTag, command), FALSE);
  // A window of this process of any class; a message without our tag.
  const HWND sender =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(sender, nullptr);
  EXPECT_EQ(SendForeign(server, sender, CommandTag, command), FALSE);
  EXPECT_EQ(SendForeign(server, sender, 0, command), FALSE);
  DestroyWindow(sender);
  EXPECT_TRUE(one.received.empty());
  EXPECT_TRUE(two.received.empty());
  EXPECT_EQ(one.notes.size(), 4u);
  EXPECT_EQ(two.notes.size(), 1u);
}

// A window that poses as the server and answers in a way of its choosing.
struct PosingServer {
  // Right answers as the server should. OtherToken changes the 16 bytes it echoes.
  // FromAnotherWindow names another window as the one answering.
  enum class Answer { Right, OtherToken, FromAnotherWindow } answer = Answer::Right;
  HWND other = nullptr;

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Until GWLP_USERDATA is set, and after it is cleared, the window behaves like a default
    // window.
    auto* self = reinterpret_cast<PosingServer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message != WM_COPYDATA || self == nullptr) {
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    const auto* command = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    std::string answer(static_cast<const char*>(command->lpData), 16);
    // Flipping the lowest bit of the first byte makes the echoed bytes differ from the caller's.
    if (self->answer == Answer::OtherToken) answer[0] = static_cast<char>(answer[0] ^ 1);
    answer += "posed";
    const HWND from = self->answer == Answer::FromAnotherWindow ? self->other : hwnd;
    // The answer goes to the window named in wParam, tagged with the value the test uses for
    // answers.
    return SendForeign(reinterpret_cast<HWND>(wParam), from, 0x4D6F7241, answer);
  }
};

TEST(Win32RemoteChannelTest, ACallerTakesOnlyTheAnswerOfTheServerItAsked) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = PosingServer::Procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"MorvaneRemote";
  // RegisterClassW fails if the class already exists in this process; the result is deliberately
  // not checked, and the procedure is set on the window itself further down.
  RegisterClassW(&windowClass);  // the channel's own, when a test before registered it
  PosingServer posing;
  const HWND server = CreateWindowExW(0, L"MorvaneRemote", L"Morvane0123456789abcdef", 0, 0, 0, 0,
                                      0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(server, nullptr);
  posing.other =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  // The class may be the channel's own, registered by a test before: the
  // window takes this procedure instead.
  SetWindowLongPtrW(server, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PosingServer::Procedure));
  // Points the procedure at posing, so that the answer mode can change for each case.
  SetWindowLongPtrW(server, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&posing));
  struct Case {
    PosingServer::Answer answer;
    port::Delivery delivery;
  };
  // Only the bytes the caller sent, answered from the window it asked, count as an answer; either
  // change gives NoAnswer.
  for (const Case c : {Case{PosingServer::Answer::Right, port::Delivery::Answered},
                       Case{PosingServer::Answer::OtherToken, port::Delivery::NoAnswer},
                       Case{PosingServer::Answer::FromAnotherWindow, port::Delivery::NoAnswer}}) {
    posing.answer = c.answer;
    const port::RemoteAnswer answer = CallFromAnotherProcess(Address, "--status");
    EXPECT_EQ(answer.delivery, c.delivery) << static_cast<int>(c.answer);
    if (c.delivery == port::Delivery::Answered) {
      EXPECT_EQ(answer.text, "posed");
    }
  }
  // Cleared first, so that the messages sent while the window is destroyed reach DefWindowProcW
  // rather than posing.
  SetWindowLongPtrW(server, GWLP_USERDATA, 0);
  DestroyWindow(server);
  DestroyWindow(posing.other);
}

}  // namespace

}  // namespace morvane
