#include "Win32RemoteChannel.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "Handles.h"
#include "WindowClass.h"
#include "port/RemoteProtocol.h"
#include "text/WideText.h"

namespace morvane {

namespace {

constexpr wchar_t ServerClassName[] = L"MorvaneRemote";
constexpr wchar_t CallerClassName[] = L"MorvaneRemoteCaller";
// Mark our messages among whatever else WM_COPYDATA may bring; a command
// and its answer differ, so that neither can pass for the other.
constexpr ULONG_PTR CommandTag = 0x4D6F7276;  // "Morv"
constexpr ULONG_PTR AnswerTag = 0x4D6F7241;   // "MorA"
constexpr ULONG_PTR StreamTag = 0x4D6F7253;   // "MorS": what follows an answer
// A follower's window that takes longer than this over a line is cut off:
// the line waits for no follower beyond it, and only once.
constexpr UINT FollowerWaitMSecs = 100;
// A command begins with bytes the caller drew by chance, which its answer
// repeats: an answer from any window but the one asked lacks them.
constexpr std::size_t TokenSize = 16;
// How often a copy that waits for the address tries it again.
constexpr UINT TakeOverRetryMSecs = 500;
constexpr UINT_PTR TakeOverTimer = 1;

struct Payload {
  std::string token;
  std::string text;
};

enum class Refusal { None, NotOurs, Oversized };

// The payload of a WM_COPYDATA of ours with the tag; nullopt for anything
// else, and why.
std::optional<Payload> PayloadOf(LPARAM lParam, ULONG_PTR tag, Refusal& refusal) {
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (data == nullptr || data->dwData != tag || data->cbData < TokenSize ||
      data->lpData == nullptr) {
    refusal = Refusal::NotOurs;
    return std::nullopt;
  }
  if (data->cbData - TokenSize > RemoteMessageLimit) {
    refusal = Refusal::Oversized;
    return std::nullopt;
  }
  const auto* bytes = static_cast<const char*>(data->lpData);
  return Payload{std::string(bytes, TokenSize),
                 std::string(bytes + TokenSize, data->cbData - TokenSize)};
}

bool CopyTo(HWND to, HWND from, ULONG_PTR tag, const std::string& payload, UINT timeoutMSecs) {
  COPYDATASTRUCT data{tag, static_cast<DWORD>(payload.size()), const_cast<char*>(payload.data())};
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                             reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, timeoutMSecs,
                             &result) != 0 &&
         result == TRUE;
}

bool HasClass(HWND hwnd, const wchar_t* className) {
  wchar_t name[64] = {};
  return GetClassNameW(hwnd, name, 64) > 0 && std::wcscmp(name, className) == 0;
}

// An answer goes only to a caller's window in another process: never to a
// server (two lines named as each other's callers would answer each other
// for ever) and never back into this process.
bool IsCallerOfAnotherProcess(HWND hwnd) {
  DWORD process = 0;
  return IsWindow(hwnd) && GetWindowThreadProcessId(hwnd, &process) != 0 &&
         process != GetCurrentProcessId() && HasClass(hwnd, CallerClassName);
}

HWND FindServer(const std::wstring& address) {
  return FindWindowExW(HWND_MESSAGE, nullptr, ServerClassName, address.c_str());
}

// The line's way to a follower's window: each text sent at once, with the
// token of the follower's command. Nothing is held for a slow follower.
class WindowFollower final : public port::RemoteFollower {
 public:
  WindowFollower(HWND follower, HWND server, std::string token)
      : follower_(follower), server_(server), token_(std::move(token)) {}

  bool Pass(const std::string& line) override { return Copy({.line = line}); }
  void End() override { (void)Copy({.end = true, .line = {}}); }

 private:
  bool Copy(const StreamItem& item) {
    gone_ =
        gone_ || !IsCallerOfAnotherProcess(follower_) ||
        !CopyTo(follower_, server_, StreamTag, token_ + EncodeStreamItem(item), FollowerWaitMSecs);
    return !gone_;
  }

  HWND follower_;
  HWND server_;
  std::string token_;
  bool gone_ = false;
};

class Server final : public port::RemoteService {
 public:
  Server(port::RemoteEvents& events, const std::wstring& address)
      : events_(events),
        address_(address),
        mutex_(CreateMutexW(nullptr, FALSE, (L"Local\\MorvaneRemote." + address).c_str())) {
    RegisterWindowClass(ServerClassName, MemberWindowProc<Server>);
    hwnd_.reset(CreateMemberWindow(this, 0, ServerClassName, 0, HWND_MESSAGE));
    if (TakeAddress()) return;
    events_.Noted(port::RemoteNote::AnotherCopyServes);
    SetTimer(hwnd_.get(), TakeOverTimer, TakeOverRetryMSecs, nullptr);
  }
  ~Server() override {
    hwnd_.reset();
    // The mutex is released by the thread that holds it: this one.
    if (mutex_ != nullptr && serving_) ReleaseMutex(mutex_);
    if (mutex_ != nullptr) CloseHandle(mutex_);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == TakeOverTimer) {
      if (TakeAddress()) {
        KillTimer(hwnd, TakeOverTimer);
        events_.Noted(port::RemoteNote::TookOver);
      }
      return 0;
    }
    if (message != WM_COPYDATA || !serving_) return DefWindowProcW(hwnd, message, wParam, lParam);
    Refusal refusal = Refusal::None;
    const std::optional<Payload> command = PayloadOf(lParam, CommandTag, refusal);
    const auto caller = reinterpret_cast<HWND>(wParam);
    if (!command || !IsCallerOfAnotherProcess(caller)) {
      events_.Noted(refusal == Refusal::Oversized ? port::RemoteNote::Oversized
                                                  : port::RemoteNote::NotOurs);
      return FALSE;
    }
    const std::string reply = events_.MessageReceived(command->text, [&] {
      return std::make_unique<WindowFollower>(caller, hwnd, command->token);
    });
    // The command may have ended the line; the window lives on until the
    // program lets go of the channel, and the caller still waits.
    return CopyTo(caller, hwnd, AnswerTag, command->token + reply,
                  static_cast<UINT>(RemoteCommandDeadlineMSecs))
               ? TRUE
               : FALSE;
  }

 private:
  // The mutex, not the window, decides which copy serves: two copies that
  // wait never both take the address.
  bool TakeAddress() {
    if (mutex_ == nullptr) return false;
    const DWORD waited = WaitForSingleObject(mutex_, 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return false;
    serving_ = true;
    SetWindowTextW(hwnd_.get(), address_.c_str());
    return true;
  }

  port::RemoteEvents& events_;
  std::wstring address_;
  HANDLE mutex_;
  bool serving_ = false;
  UniqueWindow hwnd_;
};

// Takes the one answer to a message it sent, from the window it sent it to.
class Caller {
 public:
  explicit Caller(HWND server) : server_(server) {
    std::random_device random;
    for (std::size_t i = 0; i < TokenSize; ++i) token_ += static_cast<char>(random() & 0xff);
    RegisterWindowClass(CallerClassName, MemberWindowProc<Caller>);
    hwnd_.reset(CreateMemberWindow(this, 0, CallerClassName, 0, HWND_MESSAGE));
  }

  [[nodiscard]] HWND Window() const { return hwnd_.get(); }
  [[nodiscard]] const std::string& Token() const { return token_; }
  [[nodiscard]] const std::optional<std::string>& Answer() const { return answer_; }
  // What the server passed on after its answer and nobody took yet.
  [[nodiscard]] std::deque<std::string>& Streamed() { return streamed_; }

  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcW(hwnd, message, wParam, lParam);
    Refusal refusal = Refusal::None;
    const std::optional<Payload> answer = PayloadOf(lParam, AnswerTag, refusal);
    if (!answer) return TakeStreamed(wParam, lParam);
    if (answer_ || reinterpret_cast<HWND>(wParam) != server_ || answer->token != token_) {
      return FALSE;
    }
    answer_ = answer->text;
    return TRUE;
  }

 private:
  LRESULT TakeStreamed(WPARAM wParam, LPARAM lParam) {
    Refusal refusal = Refusal::None;
    const std::optional<Payload> item = PayloadOf(lParam, StreamTag, refusal);
    if (!answer_ || !item || reinterpret_cast<HWND>(wParam) != server_ || item->token != token_) {
      return FALSE;
    }
    streamed_.push_back(item->text);
    return TRUE;
  }

  HWND server_;
  std::string token_;
  UniqueWindow hwnd_;
  std::optional<std::string> answer_;
  std::deque<std::string> streamed_;
};

// The process that owns a window, for waiting on its end; nullptr when it
// cannot be opened.
HANDLE OpenProcessOf(HWND hwnd) {
  DWORD process = 0;
  if (GetWindowThreadProcessId(hwnd, &process) == 0) return nullptr;
  return OpenProcess(SYNCHRONIZE, FALSE, process);
}

// How often a follower that could not open the line's process looks for
// its window.
constexpr DWORD ServerCheckMSecs = 500;

}  // namespace

std::unique_ptr<port::RemoteService> Win32RemoteChannel::Serve(const std::string& address,
                                                               port::RemoteEvents& events) {
  return std::make_unique<Server>(events, Widen(address));
}

std::vector<std::string> Win32RemoteChannel::ServedAddresses(int64_t) {
  // A server's title is its address from the moment it serves; the text of
  // another process's window is read without a message to it, so a copy
  // that hangs delays nothing here.
  std::vector<std::string> addresses;
  for (HWND server = FindWindowExW(HWND_MESSAGE, nullptr, ServerClassName, nullptr);
       server != nullptr; server = FindWindowExW(HWND_MESSAGE, server, ServerClassName, nullptr)) {
    wchar_t title[64] = {};
    if (GetWindowTextW(server, title, 64) > 0) addresses.push_back(Narrow(title));
  }
  std::sort(addresses.begin(), addresses.end());
  addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
  return addresses;
}

port::RemoteAnswer Win32RemoteChannel::Send(const std::string& address, const std::string& message,
                                            int64_t deadlineMSecs) {
  const HWND server = FindServer(Widen(address));
  if (server == nullptr) return {port::Delivery::NoServer, {}};
  Caller caller(server);
  const int64_t leftMSecs = std::max<int64_t>(deadlineMSecs - NowMSecs(), 1);
  // The answer comes in while this waits: a thread that sends takes the
  // messages sent to it meanwhile.
  if (!CopyTo(server, caller.Window(), CommandTag, caller.Token() + message,
              static_cast<UINT>(leftMSecs)) ||
      !caller.Answer()) {
    return {port::Delivery::NoAnswer, {}};
  }
  return {port::Delivery::Answered, *caller.Answer()};
}

port::Delivery Win32RemoteChannel::Follow(const std::string& address, const std::string& message,
                                          int64_t deadlineMSecs,
                                          const std::function<bool(const std::string&)>& received) {
  const HWND server = FindServer(Widen(address));
  if (server == nullptr) return port::Delivery::NoServer;
  const HANDLE process = OpenProcessOf(server);
  Caller caller(server);
  const int64_t leftMSecs = std::max<int64_t>(deadlineMSecs - NowMSecs(), 1);
  const bool answered = CopyTo(server, caller.Window(), CommandTag, caller.Token() + message,
                               static_cast<UINT>(leftMSecs)) &&
                        caller.Answer();
  bool more = answered && received(*caller.Answer());
  // The line sends what follows to the caller's window; the follower asks
  // nothing, and waits for the line's texts or the end of its process.
  while (more) {
    while (more && !caller.Streamed().empty()) {
      more = received(caller.Streamed().front());
      caller.Streamed().pop_front();
    }
    if (!more) break;
    const DWORD woke =
        process != nullptr
            ? MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT)
            : MsgWaitForMultipleObjects(0, nullptr, FALSE, ServerCheckMSecs, QS_ALLINPUT);
    MSG pending;
    while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&pending);
    const bool serverGone = process != nullptr ? woke == WAIT_OBJECT_0 : !IsWindow(server);
    if (serverGone || woke == WAIT_FAILED) {
      // What the line sent before it went has come in already.
      while (more && !caller.Streamed().empty()) {
        more = received(caller.Streamed().front());
        caller.Streamed().pop_front();
      }
      break;
    }
  }
  if (process != nullptr) CloseHandle(process);
  return answered ? port::Delivery::Answered : port::Delivery::NoAnswer;
}

int64_t Win32RemoteChannel::NowMSecs() { return static_cast<int64_t>(GetTickCount64()); }

}  // namespace morvane
