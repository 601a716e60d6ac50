// Morvane.exe: the line timer on the Windows desktop.
#include "Win32.h"

#include <exception>

#include "Win32Desktop.h"
#include "app/Program.h"
#include "app/ProgramTitle.h"
#include "line/ErrorHandler.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Win32Desktop desktop;
  const std::string title = ProgramTitle(desktop.ProgramFilePath());
  try {
    return RunProgram(desktop, title);
  } catch (const std::exception& e) {
    // Only a desktop that cannot make the program's windows comes here.
    desktop.ShowError(title, ErrorBoxText(e.what()));
    return 1;
  }
}
