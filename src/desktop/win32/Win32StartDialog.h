// The start date and time dialog: a template of the program's resources laid
// out at run time as the core describes it. Between showings it keeps the
// pickers' values and the place where the user left it.
#pragma once

#include <functional>
#include <optional>

#include "Win32.h"
#include "port/Desktop.h"

namespace morvane {

class Win32StartDialog final : public port::StartDialogWindow {
 public:
  // owner: the window the dialog belongs to while it is shown.
  Win32StartDialog(const port::StartDialogLayout& layout, port::StartDialogEvents& events,
                   std::function<HWND()> owner);

  void SetDate(const port::CalendarDate& date) override;
  [[nodiscard]] port::CalendarDate GetDate() const override;
  void SetTime(const port::TimeOfDay& time) override;
  [[nodiscard]] port::TimeOfDay GetTime() const override;
  void ShowModal() override;
  void EndModal() override;

  INT_PTR HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void OnInitDialog(HWND hwnd);
  void OnCommand(WORD id);
  void OnDestroy();
  void PlaceWindow(int dpi);
  [[nodiscard]] HWND DatePicker() const;
  [[nodiscard]] HWND TimePicker() const;

  port::StartDialogLayout layout_;
  port::StartDialogEvents& events_;
  std::function<HWND()> owner_;
  HWND hwnd_ = nullptr;  // while shown
  port::CalendarDate date_;
  port::TimeOfDay time_;
  std::optional<POINT> position_;
};

}  // namespace morvane
