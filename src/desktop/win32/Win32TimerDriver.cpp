/*
 * Drives one Windows timer, id 1, on a message-only window created with this object as its message
 * target. Arm and Disarm set and kill that timer, and HandleMessage turns its WM_TIMER into
 * TimerFired and hands every other message to the default procedure.
 */
#include "Win32TimerDriver.h"

#include "WindowClass.h"

namespace morvane {

namespace {
constexpr wchar_t ClassName[] = L"MorvaneTimer";
constexpr UINT_PTR TimerId = 1;
}  // namespace

Win32TimerDriver::Win32TimerDriver(port::TimerEvents& events) : events_(events) {
  // The class must exist before the window, since window creation looks it up by name.
  RegisterWindowClass(ClassName, MemberWindowProc<Win32TimerDriver>);
  hwnd_.reset(CreateMemberWindow(this, 0, ClassName, 0, HWND_MESSAGE));
}

void Win32TimerDriver::Arm(int32_t intervalMSecs) {
  // SetTimer on a running timer replaces it and starts a full new interval.
  if (SetTimer(hwnd_.get(), TimerId, static_cast<UINT>(intervalMSecs), nullptr) == 0) {
    ThrowLastError("SetTimer");
  }
}

void Win32TimerDriver::Disarm() { KillTimer(hwnd_.get(), TimerId); }

LRESULT Win32TimerDriver::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == TimerId) {
    events_.TimerFired();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace morvane
