// The one error handler: every event from the desktop runs through it, so
// that no error escapes into a toolkit callback and the program keeps
// running; an error shows in the error box, captioned with the program's
// title.
#pragma once

#include <string>
#include <utility>

#include "port/Desktop.h"

namespace morvane {

// Thrown when the line closed while a modal box was open: it unwinds the
// operation that opened the box, which has nothing left to do, without a
// message. Not a std::exception, so that no handler takes it for an error.
class ClosedWhileBoxOpen {};

class ErrorHandler {
 public:
  // title: the program's title, which captions every message box.
  ErrorHandler(port::Desktop& desktop, std::string title);
  ErrorHandler(const ErrorHandler&) = delete;
  ErrorHandler& operator=(const ErrorHandler&) = delete;

  [[nodiscard]] const std::string& Title() const { return title_; }

  // Runs f and shows any error it raises in the error box.
  template <class F>
  void Run(F&& f) noexcept {
    try {
      std::forward<F>(f)();
    } catch (...) {
      ShowCurrentError();
    }
  }

 private:
  void ShowError(const std::string& message);
  void ShowCurrentError() noexcept;

  port::Desktop& desktop_;
  std::string title_;
};

// The error box's text: a "." is added when the last character sorts after ".".
[[nodiscard]] std::string ErrorBoxText(const std::string& message);

}  // namespace morvane
