#include "line/ErrorHandler.h"

#include <exception>

#include "text/Texts.h"
#include "text/Utf8.h"

namespace morvane {

ErrorHandler::ErrorHandler(port::Desktop& desktop, std::string title)
    : desktop_(desktop), title_(std::move(title)) {}

void ErrorHandler::ShowError(const std::string& message) {
  desktop_.ShowError(title_, ErrorBoxText(message));
}

void ErrorHandler::ShowCurrentError() noexcept {
  try {
    throw;
  } catch (const ClosedWhileBoxOpen&) {
    // Silent by design.
  } catch (const std::exception& e) {
    try {
      ShowError(e.what());
    } catch (...) {
      // The error box itself failed; nothing is left to tell the user with.
    }
  } catch (...) {
    try {
      ShowError(texts::error::Unknown);
    } catch (...) {
    }
  }
}

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && Utf8LastChar(message) > U'.') return message + ".";
  return message;
}

}  // namespace morvane
