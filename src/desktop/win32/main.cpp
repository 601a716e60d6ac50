// Morvane.exe: the line timer on the Windows desktop.
#include "Win32.h"

#include <exception>
#include <string>

#include "Win32Desktop.h"
#include "Win32RemoteChannel.h"
#include "app/Program.h"
#include "app/ProgramTitle.h"
#include "app/RemoteControl.h"
#include "line/ErrorHandler.h"
#include "text/WideText.h"

namespace {

// A program of the Windows subsystem has no console of its own: the text
// goes to the file or pipe the caller gave it, or else to the console it was
// started from (cmd, PowerShell), in UTF-16 there so that Japanese shows.
void Print(DWORD which, const std::string& text) {
  if (text.empty()) return;
  HANDLE handle = GetStdHandle(which);
  HANDLE console = INVALID_HANDLE_VALUE;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
    handle = console;
  }
  if (handle == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Widen(text);
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
  if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Win32Desktop desktop;
  Win32RemoteChannel channel;
  const CommandLineCall call = CallRunningCopy(
      desktop.Arguments(), channel, AddressOfSettings(desktop.ProgramFilePath(), [&desktop] {
        return desktop.UserSettingsFolder();
      }));
  Print(STD_OUTPUT_HANDLE, call.out);
  Print(STD_ERROR_HANDLE, call.err);
  if (call.exitCode) return *call.exitCode;
  const std::string title = ProgramTitle(desktop.ProgramFilePath());
  try {
    return RunProgram(desktop, channel, title, call.atStart);
  } catch (const std::exception& e) {
    // Only a desktop that cannot make the program's windows comes here.
    desktop.ShowError(title, ErrorBoxText(e.what()));
    return 1;
  }
}
