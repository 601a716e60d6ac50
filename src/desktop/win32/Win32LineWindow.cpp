#include "Win32LineWindow.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "WindowClass.h"

namespace morvane {

namespace {
constexpr wchar_t LineClassName[] = L"MorvaneLine";
constexpr wchar_t OwnerClassName[] = L"MorvaneOwner";

}  // namespace

Win32LineWindow::Win32LineWindow(port::LineWindowEvents& events, const std::wstring& title,
                                 Win32LineWindow*& self)
    : events_(events),
      self_(self),
      menu_(events),
      toolTip_(events),
      brush_(CreateSolidBrush(GetSysColor(COLOR_BTNFACE))) {
  RegisterWindowClass(OwnerClassName,
                      MemberWindowProc<Win32LineWindow, &Win32LineWindow::HandleOwnerMessage>);
  RegisterWindowClass(LineClassName, MemberWindowProc<Win32LineWindow>);
  // A visible window of no size: it shows nowhere but on the taskbar.
  owner_.reset(CreateMemberWindow(this, WS_EX_APPWINDOW, OwnerClassName, WS_POPUP, nullptr));
  SetWindowTextW(owner_.get(), title.c_str());
  hwnd_.reset(CreateMemberWindow(this, WS_EX_TOPMOST, LineClassName, WS_POPUP, owner_.get()));
  // Never shown (the line has no caption); the name the line window has
  // always had, by which scripts and the tests find it.
  SetWindowTextW(hwnd_.get(), L"Form0");
  self_ = this;
}

Win32LineWindow::~Win32LineWindow() { self_ = nullptr; }

// ---- placement and look ----

void Win32LineWindow::SetBounds(const port::Bounds& bounds) {
  if (!hwnd_) return;
  // Windows has no negative extent; 0 already shows nothing.
  const port::Bounds wanted{bounds.left, bounds.top, std::max(bounds.width, 0),
                            std::max(bounds.height, 0)};
  if (wanted == placed_) return;
  SetWindowPos(hwnd_.get(), nullptr, wanted.left, wanted.top, wanted.width, wanted.height,
               SWP_NOACTIVATE | SWP_NOZORDER);
}

bool Win32LineWindow::TakeWorkAreaChange() { return std::exchange(workAreaChanged_, false); }

port::Bounds Win32LineWindow::GetBounds() const {
  RECT rect{};
  if (hwnd_) GetWindowRect(hwnd_.get(), &rect);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void Win32LineWindow::SetColor(uint32_t colorBgr) {
  brush_.reset(CreateSolidBrush(static_cast<COLORREF>(colorBgr)));
  if (hwnd_) InvalidateRect(hwnd_.get(), nullptr, TRUE);
}

void Win32LineWindow::OnEraseBackground(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_.get(), &client);
  FillRect(dc, &client, brush_.get());
}

void Win32LineWindow::Show() {
  if (!hwnd_) return;
  shown_ = true;
  // The line before its owner: the other way round, an X window manager
  // (under Wine) flags the line for attention instead of focusing it.
  ShowWindow(hwnd_.get(), SW_SHOW);
  ApplyTaskbarButton();
}

void Win32LineWindow::ShowTaskbarButton(bool visible) {
  taskbarButton_ = visible;
  if (shown_) ApplyTaskbarButton();
}

void Win32LineWindow::ApplyTaskbarButton() {
  if (owner_) ShowWindow(owner_.get(), taskbarButton_ ? SW_SHOWNA : SW_HIDE);
}

// A layered window that is transparent for input passes every click to the
// window below; layered, it shows only once given its opacity.
void Win32LineWindow::SetClickThrough(bool on) {
  if (!hwnd_) return;
  constexpr LONG_PTR ClickThroughStyles = WS_EX_LAYERED | WS_EX_TRANSPARENT;
  const LONG_PTR styles = GetWindowLongPtrW(hwnd_.get(), GWL_EXSTYLE);
  if (((styles & ClickThroughStyles) == ClickThroughStyles) == on) return;
  SetWindowLongPtrW(hwnd_.get(), GWL_EXSTYLE,
                    on ? styles | ClickThroughStyles : styles & ~ClickThroughStyles);
  if (!on) {
    // No longer layered, the line paints itself again.
    InvalidateRect(hwnd_.get(), nullptr, TRUE);
    return;
  }
  SetLayeredWindowAttributes(hwnd_.get(), 0, 255, LWA_ALPHA);
  // The pointer never reaches the line now, so nothing else would hide it.
  toolTip_.Hide();
}

// ---- the tooltip ----

void Win32LineWindow::SetToolTipText(const std::string& text) {
  toolTip_.SetText(hwnd_.get(), text);
}

// ---- closing ----

void Win32LineWindow::Close() {
  if (hwnd_ && !closing_) SendMessageW(hwnd_.get(), WM_CLOSE, 0, 0);
}

void Win32LineWindow::OnClose() {
  if (closing_) return;
  closing_ = true;
  events_.CloseRequested();
  if (trayIcon_ != nullptr && trayIcon_->BalloonUp()) {
    // The notice of the end would go with the icon: the line goes, and the
    // icon stays until the balloon does, a few seconds at most. The
    // settings are saved already.
    ShowWindow(hwnd_.get(), SW_HIDE);
    ShowWindow(owner_.get(), SW_HIDE);
    SetTimer(hwnd_.get(), BalloonWaitTimer, BalloonWaitMSecs, nullptr);
    return;
  }
  Destroy();
}

void Win32LineWindow::Destroy() {
  // The line's WM_DESTROY ends the message loop. The owner goes last, as it
  // would take the line with it.
  if (hwnd_) DestroyWindow(hwnd_.get());
  owner_.reset();
}

// ---- mouse ----

void Win32LineWindow::DragWithLeftButton() {
  if (!hwnd_) return;
  // The system's own move loop, as if the line were a caption; it returns
  // once the button is up.
  ReleaseCapture();
  SendMessageW(hwnd_.get(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void Win32LineWindow::OnContextMenu(LPARAM lParam) {
  if (!menu_.Handle() || !hwnd_) return;
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (at.x == -1 && at.y == -1) GetCursorPos(&at);  // from the keyboard
  OpenMenuAt(at);
}

// With version 4 the tray sends the anchor point in wParam: where the icon
// was clicked, or the icon itself when chosen from the keyboard.
void Win32LineWindow::OnTrayIcon(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(lParam)) {
    case WM_CONTEXTMENU:
    case NIN_SELECT:
    case NIN_KEYSELECT: OpenMenuAt({GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)}); break;
    case NIN_BALLOONHIDE:
    case NIN_BALLOONTIMEOUT:
    case NIN_BALLOONUSERCLICK:
      if (trayIcon_ != nullptr) trayIcon_->BalloonGone();
      if (closing_) Destroy();
      break;
  }
}

std::unique_ptr<port::TrayIcon> Win32LineWindow::CreateTrayIcon() {
  return std::make_unique<Win32TrayIcon>(hwnd_.get(), trayIcon_);
}

void Win32LineWindow::OpenMenuAt(POINT at) {
  if (!menu_.Handle() || !hwnd_ || closing_) return;
  if (!events_.MenuOpening()) {
    BringBoxToFront();
    return;
  }
  if (!menu_.Handle() || !hwnd_) return;
  // Without the foreground the menu would not close on a click elsewhere;
  // WM_NULL lets a second menu open at once after this one.
  SetForegroundWindow(hwnd_.get());
  TrackPopupMenuEx(menu_.Handle(), TPM_RIGHTBUTTON, at.x, at.y, hwnd_.get(), nullptr);
  PostMessageW(hwnd_.get(), WM_NULL, 0, 0);
}

// The line owns its boxes (message boxes, prompts, the colour chooser, the
// start dialog), all made on this thread.
void Win32LineWindow::BringBoxToFront() {
  struct Search {
    HWND owner;
    HWND box = nullptr;
  } search{hwnd_.get()};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(found);
        if (GetWindow(window, GW_OWNER) != s.owner || !IsWindowVisible(window)) return TRUE;
        s.box = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (search.box != nullptr) SetForegroundWindow(search.box);
}

bool Win32LineWindow::TranslateShortcut(MSG& message) {
  return hwnd_ && message.hwnd == hwnd_.get() && menu_.TranslateShortcut(hwnd_.get(), message);
}

void Win32LineWindow::OnActivate(WPARAM wParam) {
  if (LOWORD(wParam) != WA_INACTIVE) events_.Activated();
}

// ---- messages ----

LRESULT Win32LineWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    toolTip_.Relay(hwnd, message, wParam, lParam);
  }
  switch (message) {
    case WM_ERASEBKGND: OnEraseBackground(reinterpret_cast<HDC>(wParam)); return 1;
    case WM_WINDOWPOSCHANGED:
      // Also a move by the user or another program, which the next tick undoes.
      placed_ = GetBounds();
      break;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETWORKAREA) workAreaChanged_ = true;
      break;
    case WM_DISPLAYCHANGE: workAreaChanged_ = true; break;
    case WM_ACTIVATE: {
      // The default gives the line the keyboard focus, which the shortcuts
      // need, before the core hears of the activation.
      const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      OnActivate(wParam);
      return result;
    }
    // The tooltip comes when the pointer first rests on the line, not when
    // it only passes.
    case WM_MOUSEMOVE:
      if (!toolTip_.Created()) {
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER, hwnd, HOVER_DEFAULT};
        TrackMouseEvent(&track);
      }
      break;
    case WM_MOUSEHOVER:
      if (!toolTip_.Created()) toolTip_.Create(hwnd, wParam, lParam);
      return 0;
    case WM_LBUTTONDOWN: events_.MousePressed(port::MouseButton::Left); return 0;
    case WM_RBUTTONDOWN: events_.MousePressed(port::MouseButton::Right); return 0;
    case WM_MBUTTONDOWN: events_.MousePressed(port::MouseButton::Middle); return 0;
    case WM_CONTEXTMENU: OnContextMenu(lParam); return 0;
    case WM_TRAY_ICON: OnTrayIcon(wParam, lParam); return 0;
    case WM_COMMAND: menu_.OnCommand(wParam); return 0;
    case WM_NOTIFY: toolTip_.OnNotify(*reinterpret_cast<NMHDR*>(lParam)); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_QUERYENDSESSION: events_.SessionEnding(); return TRUE;
    case WM_ENDSESSION:
      if (wParam) Close();
      return 0;
    case WM_TIMER:
      if (wParam != BalloonWaitTimer) break;
      Destroy();
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_NCDESTROY: static_cast<void>(hwnd_.release()); break;
  }
  if (message == taskbarCreated_) {
    if (trayIcon_ != nullptr) trayIcon_->AddAgain();
    if (!closing_) events_.TrayDocked();
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32LineWindow::HandleOwnerMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      // The taskbar button activates its window; the keys belong to the line.
      if (hwnd_ && IsWindowEnabled(hwnd_.get())) SetFocus(hwnd_.get());
      return 0;
    case WM_CLOSE:
      // "Close" on the taskbar button closes the program.
      Close();
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace morvane
