// What the menu reader hook hands window_texts.exe: the items of the open
// pop-up menu, read inside the process that owns it (Wine, unlike Windows,
// lets no other process read a menu).
#pragma once

#include <windows.h>

namespace menu_items {

// The message that, sent to the open menu's window, makes the hook read it.
constexpr wchar_t ReadMessage[] = L"MorvaneTestsReadMenu";
// The shared memory that carries the items back.
constexpr wchar_t SharedName[] = L"MorvaneTestsMenuItems";

struct Item {
  UINT type;   // MFT_*
  UINT state;  // MFS_*
  wchar_t text[256];
};

struct Items {
  LONG count;  // -1 until the hook has read the menu
  Item items[64];
};

}  // namespace menu_items
