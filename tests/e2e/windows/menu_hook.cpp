// A hook module for window_texts.exe: loaded by the system into the process
// whose pop-up menu is open, it reads the menu's items there and puts them
// in the shared memory that window_texts.exe made.
#include <windows.h>

#include "MenuItems.h"

namespace {

void ReadMenu(HWND menuWindow) {
  HANDLE shared = OpenFileMappingW(FILE_MAP_WRITE, FALSE, menu_items::SharedName);
  if (!shared) return;
  auto* out = static_cast<menu_items::Items*>(
      MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, sizeof(menu_items::Items)));
  if (out) {
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    const int count = GetMenuItemCount(menu);
    LONG read = 0;
    for (int i = 0; i < count && read < 64; ++i, ++read) {
      menu_items::Item& item = out->items[read];
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
      info.dwTypeData = item.text;
      info.cch = 255;
      if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) break;
      item.type = info.fType;
      item.state = info.fState;
    }
    out->count = read;
    UnmapViewOfFile(out);
  }
  CloseHandle(shared);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ReadMenuHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == RegisterWindowMessageW(menu_items::ReadMessage)) {
    ReadMenu(message->hwnd);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
