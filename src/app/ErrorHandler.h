// The application object: the desktop the program runs on, its title, the
// forms it owns, and the one error handler every event from the desktop goes
// through, so that no error escapes into a toolkit callback and the program
// keeps running.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Desktop.h"

// Ends an operation without a message: the window closed under a modal box.
class QuietAbort {};

class ErrorHandler {
 public:
  explicit ErrorHandler(port::Desktop& desktop);
  ~ErrorHandler();
  ErrorHandler(const ErrorHandler&) = delete;
  ErrorHandler& operator=(const ErrorHandler&) = delete;

  [[nodiscard]] port::Desktop& Desktop() const { return FDesktop; }
  // The program file's name up to its first ".", every character after the
  // first in lower case. Captions every message box.
  [[nodiscard]] const std::string& Title() const { return FTitle; }

  // Creates a form, stores it into the global before its creation handler
  // runs (the handler reaches the form through the global), keeps it until
  // the application ends.
  template <class TForm>
  void CreateForm(TForm*& global) {
    auto form = std::make_shared<TForm>(FDesktop);
    global = form.get();
    FForms.push_back(form);
    HandleEvent([&] { global->DoCreate(); });
  }

  // Runs f and shows any error it raises in the error box.
  template <class F>
  void HandleEvent(F&& f) noexcept {
    try {
      std::forward<F>(f)();
    } catch (...) {
      ShowCurrentException();
    }
  }

  void ShowException(const std::string& message);

 private:
  void ShowCurrentException() noexcept;

  port::Desktop& FDesktop;
  std::string FTitle;
  std::vector<std::shared_ptr<void>> FForms;
};

// The error box's text: a "." is added when the last character sorts after ".".
[[nodiscard]] std::string ErrorBoxText(const std::string& message);
// Application title for a program file path.
[[nodiscard]] std::string ProgramTitle(const std::string& programFilePath);

extern ErrorHandler* Application;
