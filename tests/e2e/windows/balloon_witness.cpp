// Watches the notification area's balloons from outside the program that
// asks for them, for the Wine tests. Wine draws a balloon as a tooltip
// control of its desktop process (explorer), beside the icon that Wine's X11
// driver docks in the X tray. This hooks that process's tray thread (its
// title and text pass through there, see balloon_hook.cpp), then waits for a
// balloon to show and prints one JSON line, in UTF-8: the title and text it
// was given and the text it shows.
//
//   wine balloon_witness.exe SECONDS
//
// It prints "ready" once the hook is in place; it exits 1 when no balloon
// shows within SECONDS.
#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <string>

#include "BalloonNotes.h"
#include "JsonLines.h"

namespace {

using json_lines::Json;
using json_lines::Print;

BOOL CALLBACK FindBalloon(HWND window, LPARAM found) {
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (IsWindowVisible(window) && lstrcmpiW(className, TOOLTIPS_CLASSW) == 0 &&
      (GetWindowLongW(window, GWL_STYLE) & TTS_BALLOON) != 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// A tooltip answers WM_GETTEXT with the text it shows; the system carries it
// across processes.
std::wstring Shown(HWND balloon) {
  wchar_t text[512] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(balloon, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      5000, &copied);
  return text;
}

std::wstring HookPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + L"balloon_hook.dll";
}

}  // namespace

int main(int argc, char** argv) {
  const DWORD seconds = argc > 1 ? static_cast<DWORD>(atoi(argv[1])) : 30;
  // The taskbar's window belongs to the thread that keeps the tray icons.
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  HANDLE shared = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     sizeof(balloon_notes::Notes), balloon_notes::SharedName);
  auto* notes = static_cast<balloon_notes::Notes*>(
      shared ? MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, sizeof(balloon_notes::Notes)) : nullptr);
  HMODULE hookModule = LoadLibraryW(HookPath().c_str());
  const auto hookProc = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(hookModule, "NoteBalloonHook")));
  HHOOK hook = tray && hookProc ? SetWindowsHookExW(WH_CALLWNDPROC, hookProc, hookModule,
                                                    GetWindowThreadProcessId(tray, nullptr))
                                : nullptr;
  if (!notes || !hook) {
    Print("no tray to watch\n");
    return 2;
  }
  Print("ready\n");
  HWND balloon = nullptr;
  for (DWORD waited = 0; !balloon && waited < seconds * 1000; waited += 50) {
    Sleep(50);
    EnumWindows(FindBalloon, reinterpret_cast<LPARAM>(&balloon));
  }
  if (balloon) {
    Print("{\"title\": " + Json(notes->title) + ", \"text\": " + Json(notes->text) +
          ", \"shown\": " + Json(Shown(balloon)) + "}\n");
  }
  UnhookWindowsHookEx(hook);
  return balloon ? 0 : 1;
}
