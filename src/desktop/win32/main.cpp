// Morvane.exe: the line timer on the Windows desktop.
#include "Win32.h"

#include <string>
#include <vector>

#include "Win32Desktop.h"
#include "Win32RemoteChannel.h"
#include "app/StartUp.h"
#include "text/WideText.h"

namespace morvane {

namespace {

// A program of the Windows subsystem has no console of its own: the text
// goes to the file or pipe the caller gave it, or else to the console it was
// started from (cmd, PowerShell), in UTF-16 there so that Japanese shows.
// False when the text could not be written.
bool PrintTo(DWORD which, const std::string& text) {
  if (text.empty()) return true;
  HANDLE handle = GetStdHandle(which);
  HANDLE console = INVALID_HANDLE_VALUE;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
      return false;
    console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
    handle = console;
  }
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  DWORD written = 0;
  BOOL done = FALSE;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Widen(text);
    done = WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    // A pipe whose reader has gone fails here (ERROR_NO_DATA).
    done = WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
  if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
  return done != FALSE;
}

// The Windows side of the start-up: the desktop, which gives the program's
// path and command line, is there before the call.
class Win32StartUp final : public StartUpSteps {
 public:
  std::vector<std::string> Arguments() override { return desktop_.Arguments(); }
  std::string ProgramFilePath() override { return desktop_.ProgramFilePath(); }
  std::string UserSettingsFolder() override { return desktop_.UserSettingsFolder(); }
  port::RemoteChannel& Channel() override { return channel_; }
  bool Print(const std::string& out, const std::string& err) override {
    const bool written = PrintTo(STD_OUTPUT_HANDLE, out);
    PrintTo(STD_ERROR_HANDLE, err);
    return written;
  }
  int ExitAfterCall(int code) override { return code; }
  port::Desktop* MakeDesktop(const std::string&) override { return &desktop_; }
  // A program of the Windows subsystem may have nowhere to print to.
  FailureShown StartFailureShown() override { return FailureShown::InErrorBox; }

 private:
  Win32Desktop desktop_;
  Win32RemoteChannel channel_;
};

}  // namespace

}  // namespace morvane

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  morvane::Win32StartUp steps;
  return morvane::StartUp(steps);
}
