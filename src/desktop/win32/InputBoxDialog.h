// The input box: a title, a prompt of one or two lines, one edit line of at
// most 255 characters holding the selected default, OK and Cancel.
#pragma once

#include <string>

#include "Win32.h"

namespace morvane {

class InputBoxDialog {
 public:
  InputBoxDialog(std::wstring title, std::wstring prompt, std::wstring text);

  // Shows the box modally; the edited text after OK, the default otherwise.
  [[nodiscard]] std::wstring Run(HWND owner);

  INT_PTR HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void OnInitDialog(HWND hwnd);
  void OnOk(HWND hwnd);

  std::wstring title_;
  std::wstring prompt_;
  std::wstring text_;
};

}  // namespace morvane
