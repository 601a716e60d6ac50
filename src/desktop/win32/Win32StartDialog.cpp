/*
 * Runs the start date and time dialog from a resource template, moving each control to the core's
 * layout scaled to the display's dpi. ShowModal hands the dialog to RunDialog, and WM_INITDIALOG
 * sets hwnd_, the captions, the control bounds, the picker values and the window's place.
 * WM_DESTROY copies the pickers' values and the window's top-left corner back into members, so the
 * next showing starts from them. The Set and Get methods reach the pickers while the dialog is
 * shown and the stored values otherwise. Buttons and the close box are only reported to the
 * events; EndModal is the only code here that ends the dialog.
 */
#include "Win32StartDialog.h"

#include <commctrl.h>

#include <utility>

#include "text/WideText.h"
#include "WindowClass.h"
#include "resource.h"

namespace morvane {

namespace {
// Only the year, month and day are filled in; the weekday and the time fields stay zero.
SYSTEMTIME DateToSystemTime(const port::CalendarDate& date) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(date.year);
  time.wMonth = static_cast<WORD>(date.month);
  time.wDay = static_cast<WORD>(date.day);
  return time;
}

SYSTEMTIME TimeToSystemTime(const port::TimeOfDay& timeOfDay) {
  // The time picker holds a whole date too; any valid one serves.
  SYSTEMTIME time = DateToSystemTime({2000, 1, 1});
  time.wHour = static_cast<WORD>(timeOfDay.hour);
  time.wMinute = static_cast<WORD>(timeOfDay.minute);
  time.wSecond = static_cast<WORD>(timeOfDay.second);
  time.wMilliseconds = static_cast<WORD>(timeOfDay.millisecond);
  return time;
}

// The layout's pixels are those of a 96-dpi display; on a denser one the
// dialog's font grows, and the controls must grow with it.
int DisplayDpi(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(hwnd, dc);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

// MulDiv rounds to the nearest pixel; for example, 100 layout pixels at 144 dpi become 100*144/96
// = 150.
int Scale(int32_t pixels, int dpi) { return MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI); }

void MoveControl(HWND dialog, int id, const port::Bounds& bounds, int dpi) {
  MoveWindow(GetDlgItem(dialog, id), Scale(bounds.left, dpi), Scale(bounds.top, dpi),
             Scale(bounds.width, dpi), Scale(bounds.height, dpi), FALSE);
}
}  // namespace

Win32StartDialog::Win32StartDialog(const port::StartDialogLayout& layout,
                                   port::StartDialogEvents& events, std::function<HWND()> owner)
    : layout_(layout), events_(events), owner_(std::move(owner)) {}

// Valid only while the dialog is shown; every caller checks hwnd_ first.
HWND Win32StartDialog::DatePicker() const { return GetDlgItem(hwnd_, IDC_START_DATE); }
HWND Win32StartDialog::TimePicker() const { return GetDlgItem(hwnd_, IDC_START_TIME); }

void Win32StartDialog::SetDate(const port::CalendarDate& date) {
  date_ = date;
  if (!hwnd_) return;
  SYSTEMTIME time = DateToSystemTime(date);
  DateTime_SetSystemtime(DatePicker(), GDT_VALID, &time);
}

port::CalendarDate Win32StartDialog::GetDate() const {
  SYSTEMTIME time{};
  // When the dialog is not shown, or the picker holds no valid date, the value kept from the last
  // showing or SetDate is returned.
  if (!hwnd_ || DateTime_GetSystemtime(DatePicker(), &time) != GDT_VALID) return date_;
  return {time.wYear, time.wMonth, time.wDay};
}

void Win32StartDialog::SetTime(const port::TimeOfDay& timeOfDay) {
  time_ = timeOfDay;
  if (!hwnd_) return;
  SYSTEMTIME time = TimeToSystemTime(timeOfDay);
  DateTime_SetSystemtime(TimePicker(), GDT_VALID, &time);
}

port::TimeOfDay Win32StartDialog::GetTime() const {
  SYSTEMTIME time{};
  if (!hwnd_ || DateTime_GetSystemtime(TimePicker(), &time) != GDT_VALID) return time_;
  return {time.wHour, time.wMinute, time.wSecond, time.wMilliseconds};
}

void Win32StartDialog::ShowModal() {
  // A call while the dialog is already shown does nothing, so the dialog never runs nested.
  if (hwnd_) return;
  RunDialog(this, IDD_START, owner_());
}

void Win32StartDialog::EndModal() {
  if (hwnd_) EndDialog(hwnd_, 0);
}

void Win32StartDialog::OnInitDialog(HWND hwnd) {
  // hwnd_ is set first because SetDate and SetTime below reach the pickers only when it is
  // non-null.
  hwnd_ = hwnd;
  SetWindowTextW(hwnd, Widen(layout_.caption).c_str());
  const int dpi = DisplayDpi(hwnd);
  MoveControl(hwnd, IDC_START_DATE, layout_.datePicker, dpi);
  MoveControl(hwnd, IDC_START_TIME, layout_.timePicker, dpi);
  MoveControl(hwnd, IDOK, layout_.okButton, dpi);
  MoveControl(hwnd, IDC_START_CANCEL, layout_.cancelButton, dpi);
  MoveControl(hwnd, IDC_START_NOW, layout_.nowButton, dpi);
  // The bevel spans the whole client area.
  MoveControl(hwnd, IDC_START_BEVEL, {0, 0, layout_.clientWidth, layout_.clientHeight}, dpi);
  SetDlgItemTextW(hwnd, IDOK, Widen(layout_.okCaption).c_str());
  SetDlgItemTextW(hwnd, IDC_START_CANCEL, Widen(layout_.cancelCaption).c_str());
  SetDlgItemTextW(hwnd, IDC_START_NOW, Widen(layout_.nowCaption).c_str());
  // The time picker shows hours, minutes and seconds on a 24-hour clock.
  DateTime_SetFormat(TimePicker(), L"HH:mm:ss");
  SetDate(date_);
  SetTime(time_);
  PlaceWindow(dpi);
}

void Win32StartDialog::PlaceWindow(int dpi) {
  // The frame starts as the scaled client area, and AdjustWindowRectEx grows it by the borders and
  // caption of the dialog's own styles, so that the client area, not the outer window, matches the
  // layout.
  RECT frame{0, 0, Scale(layout_.clientWidth, dpi), Scale(layout_.clientHeight, dpi)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Only the first showing centres the dialog: a 1920x1040 work area and a 400x300 frame give
  // (760, 370). Later showings reuse the spot where the user left it.
  if (!position_) {
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    position_ = POINT{workArea.left + (workArea.right - workArea.left - width) / 2,
                      workArea.top + (workArea.bottom - workArea.top - height) / 2};
  }
  SetWindowPos(hwnd_, nullptr, position_->x, position_->y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32StartDialog::OnDestroy() {
  // Kept for the next showing, like the dialog itself would keep them.
  date_ = GetDate();
  time_ = GetTime();
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  position_ = POINT{rect.left, rect.top};
  hwnd_ = nullptr;
}

void Win32StartDialog::OnCommand(WORD id) {
  switch (id) {
    case IDOK:  // also Enter while neither other button has the focus
      events_.OkClicked();
      break;
    case IDC_START_CANCEL: events_.CancelClicked(); break;
    case IDC_START_NOW: events_.NowClicked(); break;
    default:  // IDCANCEL is Escape, which does not close this dialog
      break;
  }
}

// TRUE marks a message as handled here, and FALSE leaves it to the dialog's default handling.
INT_PTR Win32StartDialog::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(hwnd);
      return TRUE;  // the focus goes to the date picker, first in the tab order
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return TRUE;
    case WM_CLOSE:  // the close box
      // Handling the message here keeps the close box from ending the dialog itself; it reports a
      // cancel, and closing is left to the events.
      events_.CancelClicked();
      return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
  }
  return FALSE;
}

}  // namespace morvane
