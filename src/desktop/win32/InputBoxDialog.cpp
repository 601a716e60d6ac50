/*
 * Shows a modal input box built from the IDD_INPUTBOX template: Run hands this object to
 * RunDialog, and HandleMessage fills the title, prompt, button captions and edit line on
 * WM_INITDIALOG. Only OK copies the edit line back into text_, so Run returns the edited text
 * after OK and the unchanged default after Cancel.
 */
#include "InputBoxDialog.h"

#include <utility>

#include "WindowClass.h"
#include "resource.h"
#include "text/Texts.h"
#include "text/WideText.h"

namespace morvane {

namespace {
constexpr WPARAM MaxLength = 255;
}  // namespace

InputBoxDialog::InputBoxDialog(std::wstring title, std::wstring prompt, std::wstring text)
    : title_(std::move(title)), prompt_(std::move(prompt)), text_(std::move(text)) {}

std::wstring InputBoxDialog::Run(HWND owner) {
  RunDialog(this, IDD_INPUTBOX, owner);
  return text_;
}

void InputBoxDialog::OnInitDialog(HWND hwnd) {
  SetWindowTextW(hwnd, title_.c_str());
  SetDlgItemTextW(hwnd, IDC_INPUT_PROMPT, prompt_.c_str());
  SetDlgItemTextW(hwnd, IDOK, Widen(texts::prompt::Ok).c_str());
  SetDlgItemTextW(hwnd, IDCANCEL, Widen(texts::prompt::Cancel).c_str());
  HWND edit = GetDlgItem(hwnd, IDC_INPUT_EDIT);
  SendMessageW(edit, EM_LIMITTEXT, MaxLength, 0);
  SetWindowTextW(edit, text_.c_str());
  // Selecting the whole default lets the first keystroke replace it.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
}

void InputBoxDialog::OnOk(HWND hwnd) {
  HWND edit = GetDlgItem(hwnd, IDC_INPUT_EDIT);
  // One more character than the text for the terminating null; "abc" gets a buffer of 4.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  const int length = GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
  // Cuts the buffer to what was actually copied, 3 for "abc", dropping the null and any unused
  // room.
  text.resize(static_cast<std::size_t>(length));
  text_ = std::move(text);
}

INT_PTR InputBoxDialog::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: OnInitDialog(hwnd); return FALSE;  // the focus is set: on the edit line
    case WM_COMMAND:
      // Cancel, Escape and the close box all come as IDCANCEL and keep the
      // default.
      if (LOWORD(wParam) == IDOK) OnOk(hwnd);
      // OnOk runs before EndDialog, while the edit control still exists to be read.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace morvane
