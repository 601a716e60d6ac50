// Reads the boxes on a Windows desktop from outside, for the Wine tests: for
// every visible top-level window of the dialog class "#32770" (message boxes,
// the input box, the start dialog), one JSON line on standard output with
// its title, the texts of its controls, in UTF-8, and whether it is the
// foreground window. With "menu", one JSON
// line for each item of the open pop-up menu: its text, whether it is
// checked and whether it is a separator; menu_hook.dll beside this program
// reads them inside the menu's own process.
//
//   wine window_texts.exe [menu]
#include <windows.h>

#include <string>
#include <vector>

#include "JsonLines.h"
#include "MenuItems.h"

namespace {

using json_lines::Json;
using json_lines::Print;

// GetWindowText does not ask a control of another process for its text (an
// edit line's, say); WM_GETTEXT does, and the system carries it across.
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 5000, &copied);
  text.resize(copied);
  return text;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM texts) {
  reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(TextOf(child));
  return TRUE;
}

BOOL CALLBACK PrintDialog(HWND window, LPARAM) {
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (!IsWindowVisible(window) || lstrcmpW(className, L"#32770") != 0) return TRUE;
  std::vector<std::wstring> texts;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&texts));
  std::string line = "{\"title\": " + Json(TextOf(window)) + ", \"texts\": [";
  for (std::size_t i = 0; i < texts.size(); ++i) line += (i ? ", " : "") + Json(texts[i]);
  line += std::string("], \"foreground\": ") +
          (window == GetForegroundWindow() ? "true" : "false") + "}\n";
  Print(line);
  return TRUE;
}

std::wstring HookPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + L"menu_hook.dll";
}

// The items of the open pop-up menu, or nothing when none is open.
bool PrintOpenMenu() {
  HWND menuWindow = FindWindowW(L"#32768", nullptr);
  if (!menuWindow || !IsWindowVisible(menuWindow)) return false;
  HANDLE shared = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     sizeof(menu_items::Items), menu_items::SharedName);
  auto* items = static_cast<menu_items::Items*>(
      shared ? MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, sizeof(menu_items::Items)) : nullptr);
  HMODULE hookModule = LoadLibraryW(HookPath().c_str());
  const auto hookProc = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(hookModule, "ReadMenuHook")));
  HHOOK hook = hookProc ? SetWindowsHookExW(WH_CALLWNDPROC, hookProc, hookModule,
                                            GetWindowThreadProcessId(menuWindow, nullptr))
                        : nullptr;
  bool read = false;
  if (items && hook) {
    items->count = -1;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(menuWindow, RegisterWindowMessageW(menu_items::ReadMessage), 0, 0,
                        SMTO_ABORTIFHUNG, 5000, &result);
    read = items->count >= 0;
    for (LONG i = 0; read && i < items->count; ++i) {
      const menu_items::Item& item = items->items[i];
      Print(std::string("{\"text\": ") + Json(item.text) +
            ", \"checked\": " + ((item.state & MFS_CHECKED) ? "true" : "false") +
            ", \"separator\": " + ((item.type & MFT_SEPARATOR) ? "true" : "false") + "}\n");
    }
  }
  if (hook) UnhookWindowsHookEx(hook);
  if (items) UnmapViewOfFile(items);
  if (shared) CloseHandle(shared);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && lstrcmpA(argv[1], "menu") == 0) return PrintOpenMenu() ? 0 : 1;
  return EnumWindows(PrintDialog, 0) ? 0 : 1;
}
