#include "line/ModalPause.h"

#include "line/ErrorHandler.h"

ModalPause::ModalPause(port::Desktop& desktop, TickTimer& timer, LineControl& line,
                       const std::string& title)
    : desktop_(desktop), timer_(timer), line_(line), title_(title) {}

void ModalPause::Paused(const std::function<void()>& work) {
  const bool wasTicking = timer_.Ticking();
  timer_.SetTicking(false);
  const auto resume = [&] {
    if (line_.Closed()) return;  // the timer stays off for good
    timer_.SetTicking(wasTicking);
    line_.Tick();
  };
  try {
    work();
  } catch (...) {
    resume();
    throw;
  }
  resume();
}

void ModalPause::AbortIfClosed() const {
  if (line_.Closed()) throw ClosedWhileBoxOpen();
}

std::string ModalPause::InputBox(const std::string& title, const std::string& prompt,
                                 const std::string& defaultText) {
  line_.ShowSettings();
  std::string answer = desktop_.InputBox(title, prompt, defaultText);
  AbortIfClosed();
  return answer;
}

void ModalPause::ShowMessage(const std::string& text) {
  line_.ShowSettings();
  desktop_.ShowMessage(title_, text);
  AbortIfClosed();
}
