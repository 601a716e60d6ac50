// The line's tooltip: a common-controls tooltip whose tool is the whole
// line, asking the core for its text each time it shows. The control, and
// the common controls' DLL with it, come when the pointer first rests on
// the line, not at every start; the line window owns the control.
#pragma once

#include "Win32.h"

#include <string>

#include "port/Desktop.h"

namespace morvane {

class Win32LineToolTip {
 public:
  explicit Win32LineToolTip(port::LineWindowEvents& events) : events_(events) {}
  Win32LineToolTip(const Win32LineToolTip&) = delete;
  Win32LineToolTip& operator=(const Win32LineToolTip&) = delete;

  [[nodiscard]] bool Created() const { return control_ != nullptr; }
  // The pointer rests on the line for the first time; the control hears of
  // that moment as a move.
  void Create(HWND line, WPARAM wParam, LPARAM lParam);
  // A mouse message of the line, which the control needs to show and hide
  // the tip; nothing before the control exists.
  void Relay(HWND line, UINT message, WPARAM wParam, LPARAM lParam);
  void SetText(HWND line, const std::string& text);
  // A WM_NOTIFY the line received.
  void OnNotify(NMHDR& header);
  // Gone at once, as when the pointer can no longer reach the line.
  void Hide();

 private:
  port::LineWindowEvents& events_;
  HWND control_ = nullptr;
  std::wstring text_;
  bool shown_ = false;
  // Inside the control's request for the text, which takes the new one anyway.
  bool asking_ = false;
};

}  // namespace morvane
