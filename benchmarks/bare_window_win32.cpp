// A bare Win32 window, built like Morvane.exe, to measure the program against:
// a borderless, always-on-top window of the size given on the command line,
// and nothing else. Alt+F4 closes it.
//
//   bare_window_win32.exe WIDTH HEIGHT [INTERVAL_MS PERIOD_MS]
//
// With an interval, a timer shrinks the window as the line shrinks over a
// period that began at the start, and places it only when its length changed.
#include <windows.h>

#include <cmath>
#include <cwchar>

namespace {
struct Shrinking {
  int extent = 1;
  int height = 1;
  double period = 0;
  ULONGLONG start = 0;
  int length = 0;
};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    Shrinking& shrinking = *reinterpret_cast<Shrinking*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    const double elapsed =
        std::fmod(static_cast<double>(GetTickCount64() - shrinking.start), shrinking.period);
    const int length =
        static_cast<int>(std::lround(shrinking.extent * (1 - elapsed / shrinking.period)));
    if (length != shrinking.length && length > 0) {
      shrinking.length = length;
      SetWindowPos(hwnd, nullptr, 0, 100, length, shrinking.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The C runtime's split of the command line: the shell's would load its
  // DLLs, which a bare window does not need.
  auto number = [](int i, int otherwise) {
    return __argc > i ? static_cast<int>(std::wcstol(__wargv[i], nullptr, 10)) : otherwise;
  };
  const int width = number(1, 1);
  const int height = number(2, 1);
  const int interval = number(3, 0);
  const int period = number(4, 0);

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
  windowClass.lpszClassName = L"BareWindow";
  if (RegisterClassW(&windowClass) == 0) return 1;
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, L"BareWindow", L"BareWindow", WS_POPUP, 0, 100, width,
                              height, nullptr, nullptr, instance, nullptr);
  if (hwnd == nullptr) return 1;
  ShowWindow(hwnd, SW_SHOW);
  Shrinking shrinking{width, height, static_cast<double>(period), GetTickCount64(), width};
  if (interval > 0 && period > 0) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&shrinking));
    SetTimer(hwnd, 1, static_cast<UINT>(interval), nullptr);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
