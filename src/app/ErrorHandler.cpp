#include "app/ErrorHandler.h"

#include <exception>

#include "text/Exception.h"
#include "text/Utf8.h"
#include "settings/FileAccess.h"

ErrorHandler* Application = nullptr;

ErrorHandler::ErrorHandler(port::Desktop& desktop)
    : FDesktop(desktop), FTitle(ProgramTitle(desktop.ProgramFilePath())) {}

ErrorHandler::~ErrorHandler() {
  // Forms go in the reverse order of their creation.
  while (!FForms.empty()) FForms.pop_back();
}

void ErrorHandler::ShowException(const std::string& message) {
  FDesktop.ShowError(FTitle, ErrorBoxText(message));
}

void ErrorHandler::ShowCurrentException() noexcept {
  try {
    throw;
  } catch (const QuietAbort&) {
    // Silent by design.
  } catch (const std::exception& e) {
    try {
      ShowException(e.what());
    } catch (...) {
      // The error box itself failed; nothing is left to tell the user with.
    }
  } catch (...) {
    try {
      ShowException("Unknown error");
    } catch (...) {
    }
  }
}

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && Utf8LastChar(message) > U'.') return message + ".";
  return message;
}

std::string ProgramTitle(const std::string& programFilePath) {
  std::string name = fileaccess::NamePart(programFilePath);
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
  }
  return name;
}
