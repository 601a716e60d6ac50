// The line's timer as a Windows timer. It lives on a message-only window of
// its own, because the core creates its timer before the line window.
#pragma once

#include "Win32.h"

#include "Handles.h"
#include "port/Desktop.h"

namespace morvane {

class Win32TimerDriver final : public port::TimerDriver {
 public:
  explicit Win32TimerDriver(port::TimerEvents& events);
  Win32TimerDriver(const Win32TimerDriver&) = delete;
  Win32TimerDriver& operator=(const Win32TimerDriver&) = delete;

  void Arm(int32_t intervalMSecs) override;
  void Disarm() override;

  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  port::TimerEvents& events_;
  UniqueWindow hwnd_;  // its timer goes with it
};

}  // namespace morvane
