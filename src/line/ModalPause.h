// The pause of the commands with a modal box: the timer stands still while
// the box is open, then gets its state back and one tick runs, also when the
// work ends in an error. Each box ends the running operation quietly when the
// line closed while it was open.
#pragma once

#include <functional>
#include <string>

#include "line/LineControl.h"
#include "line/TickTimer.h"
#include "port/Desktop.h"

class ModalPause {
 public:
  // title: the program's title, which captions the message box.
  ModalPause(port::Desktop& desktop, TickTimer& timer, LineControl& line, const std::string& title);
  ModalPause(const ModalPause&) = delete;
  ModalPause& operator=(const ModalPause&) = delete;

  void Paused(const std::function<void()>& work);
  [[nodiscard]] std::string InputBox(const std::string& title, const std::string& prompt,
                                     const std::string& defaultText);
  void ShowMessage(const std::string& text);
  // Ends the operation without a message when the line closed under a box.
  void AbortIfClosed() const;

 private:
  port::Desktop& desktop_;
  TickTimer& timer_;
  LineControl& line_;
  const std::string& title_;
};
