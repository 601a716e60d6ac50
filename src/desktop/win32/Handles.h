// Owning handles for the Windows objects the adapter creates.
#pragma once

#include "Win32.h"

#include <memory>
#include <type_traits>

namespace morvane {

struct WindowDeleter {
  void operator()(HWND hwnd) const {
    // The object behind the window is going away: it must hear nothing of
    // its window's destruction.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
};
struct BrushDeleter {
  void operator()(HBRUSH brush) const { DeleteObject(brush); }
};
struct MenuDeleter {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct AcceleratorDeleter {
  void operator()(HACCEL table) const { DestroyAcceleratorTable(table); }
};

using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;
using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushDeleter>;
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;
using UniqueAccelerators = std::unique_ptr<std::remove_pointer_t<HACCEL>, AcceleratorDeleter>;

}  // namespace morvane
