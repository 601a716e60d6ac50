/*
 * Holds the non-template helpers of the window plumbing: turning the last Win32 error into
 * std::system_error, registering a window class in the program's module, and setting up common
 * control classes before dialogs use them.
 */
#include "WindowClass.h"

#include <commctrl.h>

#include <string>
#include <system_error>

namespace morvane {

void ThrowLastError(const char* what) {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

void RegisterWindowClass(const wchar_t* className, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = className;
  // A class already registered by an earlier instance is accepted, so each object may register
  // from its constructor.
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    ThrowLastError("RegisterClassEx");
  }
}

void RegisterCommonControls() {
  const INITCOMMONCONTROLSEX controls{sizeof controls,
                                      ICC_DATE_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
}

}  // namespace morvane
