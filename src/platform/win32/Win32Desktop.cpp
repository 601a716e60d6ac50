/*
 * Implements the desktop port on Win32 through the system's API: local time, modal boxes, shell
 * queries and factories for the program's windows. Boxes and opened documents take the line
 * window, line_, as their owner once it exists, and the message loop offers each message to the
 * line's shortcuts before the usual translation and dispatch.
 */
#include "Win32Desktop.h"

#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include "InputBoxDialog.h"
#include "WideText.h"
#include "Win32LineWindow.h"
#include "Win32StartDialog.h"
#include "Win32TimerDriver.h"
#include "WindowClass.h"
#include "app/TApplication.h"

port::LocalDateTime Win32Desktop::Now() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // SYSTEMTIME already holds the local calendar fields and milliseconds, so they pass over one to
  // one.
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

// Before the line window exists, boxes get no owner and appear on their own.
HWND Win32Desktop::BoxOwner() const { return line_ != nullptr ? line_->Handle() : nullptr; }

// ---- modal boxes ----

void Win32Desktop::ShowMessage(const std::string& title, const std::string& text) {
  MessageBoxW(BoxOwner(), Widen(text).c_str(), Widen(title).c_str(), MB_OK);
}

void Win32Desktop::ShowError(const std::string& title, const std::string& text) {
  MessageBoxW(BoxOwner(), Widen(text).c_str(), Widen(title).c_str(), MB_OK | MB_ICONSTOP);
}

std::string Win32Desktop::InputBox(const std::string& title, const std::string& prompt,
                                   const std::string& defaultText) {
  InputBoxDialog box(Widen(title), Widen(prompt), Widen(defaultText));
  return Narrow(box.Run(BoxOwner()));
}

std::optional<uint32_t> Win32Desktop::ChooseColor(uint32_t initialBgr) {
  CHOOSECOLORW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = BoxOwner();
  // COLORREF stores 0x00BBGGRR, the port's own colour layout, so the value passes through
  // unchanged.
  dialog.rgbResult = static_cast<COLORREF>(initialBgr);
  // The chooser reads and writes its custom colour slots here, and as a member they keep the
  // user's picks between calls.
  dialog.lpCustColors = customColors_.data();
  dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!ChooseColorW(&dialog)) return std::nullopt;
  return static_cast<uint32_t>(dialog.rgbResult);
}

// ---- desktop services ----

port::Rect Win32Desktop::WorkArea() {
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
    // If the query fails, the whole primary screen serves as the work area.
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return {area.left, area.top, area.right, area.bottom};
}

std::string Win32Desktop::ProgramFilePath() {
  // Long paths do not fit MAX_PATH: grow until the name is not cut short.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) ThrowLastError("GetModuleFileName");
    // When the name is cut short, GetModuleFileNameW fills the whole buffer, so a length below its
    // size proves the name fit; otherwise 260 characters grow to 520, then 1040.
    if (length < path.size()) {
      path.resize(length);
      return Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string Win32Desktop::UserSettingsFolder() {
  PWSTR roaming = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr,
                                     &roaming))) {
    folder = Narrow(std::wstring(roaming) + L"\\Morvane");
  }
  CoTaskMemFree(roaming);  // also after a failure
  return folder;
}

std::vector<std::string> Win32Desktop::Arguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return {};
  std::vector<std::string> result;
  // Index 0 is the program name itself, which the port leaves out.
  for (int i = 1; i < count; ++i) result.push_back(Narrow(arguments[i]));
  LocalFree(arguments);
  return result;
}

bool Win32Desktop::FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void Win32Desktop::OpenDocument(const std::string& path) {
  ShellExecuteW(BoxOwner(), L"open", Widen(path).c_str(), nullptr, nullptr, SW_SHOW);
}

// ---- the program's windows ----

std::unique_ptr<port::TimerDriver> Win32Desktop::CreateTimer(port::TimerEvents& events) {
  return std::make_unique<Win32TimerDriver>(events);
}

std::unique_ptr<port::LineWindow> Win32Desktop::CreateLineWindow(port::LineWindowEvents& events) {
  return std::make_unique<Win32LineWindow>(events, Widen(ApplicationTitle(ProgramFilePath())),
                                           line_);
}

std::unique_ptr<port::StartDialogWindow> Win32Desktop::CreateStartDialog(
    const port::StartDialogLayout& layout, port::StartDialogEvents& events) {
  // The lambda looks up the owner when the dialog calls it, not now.
  return std::make_unique<Win32StartDialog>(layout, events, [this] { return BoxOwner(); });
}

void Win32Desktop::RunMessageLoop() {
  MSG message{};
  // GetMessageW returns 0 on WM_QUIT and -1 on failure, and both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // A message the line takes as a shortcut is neither translated nor dispatched.
    if (line_ != nullptr && line_->TranslateShortcut(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
