// A bare Win32 window, built like Morvane.exe, to measure the program against:
// a borderless, always-on-top window of the size given on the command line,
// and nothing else. Alt+F4 closes it.
#include <windows.h>

#include <cwchar>

namespace {
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const int width = count > 1 ? static_cast<int>(std::wcstol(arguments[1], nullptr, 10)) : 1;
  const int height = count > 2 ? static_cast<int>(std::wcstol(arguments[2], nullptr, 10)) : 1;
  LocalFree(arguments);

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
  windowClass.lpszClassName = L"BareWindow";
  if (RegisterClassW(&windowClass) == 0) return 1;
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, L"BareWindow", L"BareWindow", WS_POPUP, 0, 100,
                              width, height, nullptr, nullptr, instance, nullptr);
  if (hwnd == nullptr) return 1;
  ShowWindow(hwnd, SW_SHOW);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
