#include "Win32RemoteChannel.h"

#include <cstdio>
#include <optional>

#include "Handles.h"
#include "WindowClass.h"
#include "line/RemoteCommand.h"
#include "text/WideText.h"

namespace {

constexpr wchar_t ServerClassName[] = L"MorvaneRemote";
constexpr wchar_t CallerClassName[] = L"MorvaneRemoteCaller";
// Marks our messages among whatever else WM_COPYDATA may bring.
constexpr ULONG_PTR MessageTag = 0x4D6F7276;  // "Morv"

// The text of a WM_COPYDATA of ours; nullopt for anything else.
std::optional<std::string> TextOf(LPARAM lParam) {
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (data == nullptr || data->dwData != MessageTag) {
    std::fputs("Morvane: dropped a message that is not ours\n", stderr);
    return std::nullopt;
  }
  if (data->cbData > RemoteMessageLimit || (data->cbData > 0 && data->lpData == nullptr)) {
    std::fputs("Morvane: dropped an oversized message\n", stderr);
    return std::nullopt;
  }
  return std::string(static_cast<const char*>(data->lpData), data->cbData);
}

bool CopyTo(HWND to, HWND from, const std::string& text, UINT timeoutMs) {
  COPYDATASTRUCT data{MessageTag, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                             reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, timeoutMs,
                             &result) != 0 &&
         result == TRUE;
}

class Server final : public port::RemoteService {
 public:
  Server(port::RemoteEvents& events, const std::wstring& address) : events_(events) {
    RegisterWindowClass(ServerClassName, MemberWindowProc<Server>);
    hwnd_.reset(CreateMemberWindow(this, 0, ServerClassName, 0, HWND_MESSAGE));
    SetWindowTextW(hwnd_.get(), address.c_str());
  }

  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcW(hwnd, message, wParam, lParam);
    const std::optional<std::string> text = TextOf(lParam);
    const auto caller = reinterpret_cast<HWND>(wParam);
    if (!text || !IsWindow(caller)) return FALSE;
    const std::string reply = events_.MessageReceived(*text);
    // The command may have ended the line; the window lives on until the
    // program lets go of the channel, and the caller still waits.
    return CopyTo(caller, hwnd, reply, RemoteReplyTimeoutMs) ? TRUE : FALSE;
  }

 private:
  port::RemoteEvents& events_;
  UniqueWindow hwnd_;
};

// Takes the one answer to a message it sent.
class Caller {
 public:
  Caller() {
    RegisterWindowClass(CallerClassName, MemberWindowProc<Caller>);
    hwnd_.reset(CreateMemberWindow(this, 0, CallerClassName, 0, HWND_MESSAGE));
  }

  [[nodiscard]] HWND Window() const { return hwnd_.get(); }
  [[nodiscard]] const std::optional<std::string>& Answer() const { return answer_; }

  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (answer_) return FALSE;
    answer_ = TextOf(lParam);
    return answer_ ? TRUE : FALSE;
  }

 private:
  UniqueWindow hwnd_;
  std::optional<std::string> answer_;
};

HWND FindServer(const std::wstring& address) {
  return FindWindowExW(HWND_MESSAGE, nullptr, ServerClassName, address.c_str());
}

}  // namespace

std::unique_ptr<port::RemoteService> Win32RemoteChannel::Serve(const std::string& address,
                                                               port::RemoteEvents& events) {
  const std::wstring name = Widen(address);
  if (FindServer(name) != nullptr) return nullptr;
  return std::make_unique<Server>(events, name);
}

port::RemoteAnswer Win32RemoteChannel::Send(const std::string& address, const std::string& message,
                                            int32_t timeoutMs) {
  const HWND server = FindServer(Widen(address));
  if (server == nullptr) return {port::Delivery::NoServer, {}};
  Caller caller;
  // The answer comes in while this waits: a thread that sends takes the
  // messages sent to it meanwhile.
  if (!CopyTo(server, caller.Window(), message, static_cast<UINT>(timeoutMs)) || !caller.Answer()) {
    return {port::Delivery::NoAnswer, {}};
  }
  return {port::Delivery::Answered, *caller.Answer()};
}
