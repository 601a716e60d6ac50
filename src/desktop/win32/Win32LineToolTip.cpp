#include "Win32LineToolTip.h"

#include <commctrl.h>

#include <climits>

#include "WindowClass.h"
#include "text/WideText.h"

namespace morvane {

namespace {
TTTOOLINFOW WholeLine(HWND line) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = line;
  tool.uId = reinterpret_cast<UINT_PTR>(line);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  return tool;
}
}  // namespace

void Win32LineToolTip::Create(HWND line, WPARAM wParam, LPARAM lParam) {
  RegisterCommonControls();
  // TTS_ALWAYSTIP: the line is rarely the active window.
  control_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, line, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
  // The line does without; the next hover tries again.
  if (control_ == nullptr) return;
  // The control asks for the text each time it shows. It hears of the
  // pointer from Relay, not through a subclass of the line: under Wine a
  // subclass costs a wineserver request for every message the line gets,
  // and outlives the control.
  TTTOOLINFOW tool = WholeLine(line);
  tool.uFlags = TTF_IDISHWND;
  SendMessageW(control_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // The text changes every second; it stays as long as it can while the
  // pointer rests.
  SendMessageW(control_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(SHRT_MAX, 0));
  Relay(line, WM_MOUSEMOVE, wParam, lParam);
}

void Win32LineToolTip::Relay(HWND line, UINT message, WPARAM wParam, LPARAM lParam) {
  if (control_ == nullptr) return;
  MSG relayed{};
  relayed.hwnd = line;
  relayed.message = message;
  relayed.wParam = wParam;
  relayed.lParam = lParam;
  relayed.time = static_cast<DWORD>(GetMessageTime());
  const DWORD at = GetMessagePos();
  relayed.pt = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  SendMessageW(control_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void Win32LineToolTip::SetText(HWND line, const std::string& text) {
  text_ = Widen(text);
  if (!shown_ || asking_ || line == nullptr) return;
  TTTOOLINFOW tool = WholeLine(line);
  SendMessageW(control_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Win32LineToolTip::OnNotify(NMHDR& header) {
  if (control_ == nullptr || header.hwndFrom != control_) return;
  switch (header.code) {
    case TTN_GETDISPINFOW: {
      // The control is about to show the tip: the core gives its text now.
      if (!shown_) {
        shown_ = true;
        asking_ = true;
        events_.ToolTipShown();
        asking_ = false;
      }
      reinterpret_cast<NMTTDISPINFOW&>(header).lpszText = text_.data();
      break;
    }
    case TTN_POP:
      if (shown_) {
        shown_ = false;
        events_.ToolTipHidden();
      }
      break;
  }
}

void Win32LineToolTip::Hide() {
  if (control_ != nullptr) SendMessageW(control_, TTM_POP, 0, 0);
  if (shown_) {
    shown_ = false;
    events_.ToolTipHidden();
  }
}

}  // namespace morvane
