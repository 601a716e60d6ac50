// The plumbing every window of the adapter shares: a window class whose
// procedure hands each message to the C++ object that created the window,
// and creation that fails loudly.
#pragma once

#include "Win32.h"

namespace morvane {

// Raises std::system_error with GetLastError() and what failed.
[[noreturn]] void ThrowLastError(const char* what);

// Registers the class once per process; registering it again is no error.
void RegisterWindowClass(const wchar_t* className, WNDPROC procedure);

// Creates a window of a class whose procedure is a MemberWindowProc<T>, for
// the object that will receive its messages.
template <class T>
HWND CreateMemberWindow(T* object, DWORD exStyle, const wchar_t* className, DWORD style,
                        HWND parent) {
  HWND hwnd = CreateWindowExW(exStyle, className, L"", style, 0, 0, 0, 0, parent, nullptr,
                              GetModuleHandleW(nullptr), object);
  if (hwnd == nullptr) ThrowLastError("CreateWindowEx");
  return hwnd;
}

// Keeps the object in GWLP_USERDATA from WM_NCCREATE on and dispatches to its
// Handler(hwnd, message, wParam, lParam). An object that clears the slot
// before destroying its window hears nothing more from it.
template <class T, LRESULT (T::*Handler)(HWND, UINT, WPARAM, LPARAM) = &T::HandleMessage>
LRESULT CALLBACK MemberWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return (self->*Handler)(hwnd, message, wParam, lParam);
}

// The same for a dialog box created with DialogBoxParam and the object as its
// parameter; messages before WM_INITDIALOG get the dialog manager's default.
template <class T>
INT_PTR CALLBACK MemberDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
  auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (self == nullptr) return FALSE;
  return self->HandleMessage(hwnd, message, wParam, lParam);
}

// Registers the common controls the program uses: the start dialog's date and
// time pickers, the line's tooltip, and the standard controls in the look of
// the day. The first dialog or hover loads their DLL, not every start.
void RegisterCommonControls();

// Runs a dialog box of the program's resources for the object; fails loudly
// when it cannot be shown.
template <class T>
INT_PTR RunDialog(T* object, int templateId, HWND owner) {
  RegisterCommonControls();
  const INT_PTR result =
      DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner,
                      MemberDialogProc<T>, reinterpret_cast<LPARAM>(object));
  if (result == -1) ThrowLastError("DialogBoxParam");
  return result;
}

}  // namespace morvane
