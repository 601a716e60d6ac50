/*
 * Shows the program's errors in the desktop's error box, captioned with a title made from the
 * program file's name. ShowCurrentException sorts out the exception being handled and passes its
 * text to ShowException, which ends it with a full stop through ErrorBoxText.
 */
#include "app/TApplication.h"

#include <exception>

#include "common/Exception.h"
#include "common/Utf8.h"
#include "ini/FileAccess.h"

TApplication* Application = nullptr;

TApplication::TApplication(port::Desktop& desktop)
    : FDesktop(desktop), FTitle(ApplicationTitle(desktop.ProgramFilePath())) {}

TApplication::~TApplication() {
  // Forms go in the reverse order of their creation.
  while (!FForms.empty()) FForms.pop_back();
}

void TApplication::ShowException(const std::string& message) {
  FDesktop.ShowError(FTitle, ErrorBoxText(message));
}

// Must run inside a catch handler, because the bare throw rethrows the exception being handled
// (with none, std::terminate runs). EAbort shows nothing, and a failing error box is swallowed, so
// nothing leaves this noexcept method.
void TApplication::ShowCurrentException() noexcept {
  try {
    throw;
  } catch (const EAbort&) {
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
  // A last character above '.' gets a full stop: "Disk full" becomes "Disk full.", while "Failed!"
  // and "Done." stay as they are, since '!' and '.' are not above it.
  if (!message.empty() && Utf8LastChar(message) > U'.') return message + ".";
  return message;
}

std::string ApplicationTitle(const std::string& programFilePath) {
  std::string name = fileaccess::NamePart(programFilePath);
  // Cuts at the first dot and lowers every ASCII capital after the first character, so a name part
  // "TIMER.EXE" gives "Timer".
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
  }
  return name;
}
