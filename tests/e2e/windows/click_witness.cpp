// A Windows window that records each mouse button pressed on it, for telling
// from outside whether a click went through a window above it: under Wine a
// click that passes a transparent window reaches the Windows window below,
// not an X window.
//
//   click_witness.exe LOG_FILE
//
// Each press appends a line "press" to LOG_FILE.
#include <windows.h>

namespace {
const wchar_t* logPath = nullptr;

void Record() {
  HANDLE file = CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, "press\n", 6, &written, nullptr);
  CloseHandle(file);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN: Record(); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (__argc != 2) return 2;
  logPath = __wargv[1];
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"ClickWitness";
  if (RegisterClassW(&windowClass) == 0) return 1;
  HWND hwnd = CreateWindowExW(0, L"ClickWitness", L"witness", WS_OVERLAPPEDWINDOW, 0, 0, 800, 400,
                              nullptr, nullptr, instance, nullptr);
  if (hwnd == nullptr) return 1;
  ShowWindow(hwnd, SW_SHOW);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
