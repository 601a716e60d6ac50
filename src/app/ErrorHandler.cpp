/*
 * Shows errors in a box captioned with a title taken once from the program file path.
 * ShowCurrentException chooses silence, the exception's message or a fixed text according to the
 * exception's type.
 */
#include "app/ErrorHandler.h"

#include <exception>

#include "settings/FileAccess.h"
#include "text/Exception.h"
#include "text/Utf8.h"

ErrorHandler::ErrorHandler(port::Desktop& desktop)
    : desktop_(desktop), title_(ProgramTitle(desktop.ProgramFilePath())) {}

void ErrorHandler::ShowError(const std::string& message) {
  desktop_.ShowError(title_, ErrorBoxText(message));
}

void ErrorHandler::ShowCurrentException() noexcept {
  try {
    // This must run inside a catch handler, because a throw with no exception in flight terminates
    // the program.
    throw;
  } catch (const QuietAbort&) {
    // Silent by design.
  } catch (const std::exception& e) {
    try {
      ShowError(e.what());
    } catch (...) {
      // The error box itself failed; nothing is left to tell the user with.
    }
  } catch (...) {
    try {
      ShowError("Unknown error");
    } catch (...) {
    }
  }
}

std::string ErrorBoxText(const std::string& message) {
  // "Disk full" becomes "Disk full.", while "Done." and an empty message stay as they are.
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
