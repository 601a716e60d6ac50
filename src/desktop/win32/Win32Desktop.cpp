#include "Win32Desktop.h"

#include <knownfolders.h>
#include <shellapi.h>
#include <objbase.h>
#include <shlobj.h>
#include <cstdlib>

#include "InputBoxDialog.h"
#include "text/WideText.h"
#include "Win32LineWindow.h"
#include "Win32StartDialog.h"
#include "Win32TimerDriver.h"
#include "WindowClass.h"

namespace morvane {

namespace {
constexpr int64_t FileTimeUnitsPerMSec = 10'000;
// FILETIME counts 100 ns units from 1601/01/01 UTC.
constexpr int64_t FileTimeUnitsOf1970 = 116'444'736'000'000'000;

int64_t FileTimeUnits(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                              time.dwLowDateTime);
}

FILETIME FileTimeOf(int64_t units) {
  const auto bits = static_cast<uint64_t>(units);
  return {static_cast<DWORD>(bits), static_cast<DWORD>(bits >> 32)};
}

port::Rect PortRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK AddDisplay(HMONITOR monitor, HDC, LPRECT, LPARAM displays) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    reinterpret_cast<std::vector<port::Display>*>(displays)->push_back(
        {Narrow(info.szDevice), (info.dwFlags & MONITORINFOF_PRIMARY) != 0,
         PortRect(info.rcMonitor), PortRect(info.rcWork)});
  }
  return TRUE;
}

// How far local time is ahead of UTC at utc, in FILETIME units.
int64_t LocalOffset(const FILETIME& utc) {
  SYSTEMTIME utcFields{};
  SYSTEMTIME localFields{};
  FILETIME local{};
  if (!FileTimeToSystemTime(&utc, &utcFields) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utcFields, &localFields) ||
      !SystemTimeToFileTime(&localFields, &local)) {
    return 0;
  }
  return FileTimeUnits(local) - FileTimeUnits(utc);
}
}  // namespace

int64_t Win32Desktop::UtcMSecs() {
  FILETIME utc{};
  GetSystemTimeAsFileTime(&utc);
  return (FileTimeUnits(utc) - FileTimeUnitsOf1970) / FileTimeUnitsPerMSec;
}

int64_t Win32Desktop::ZoneOffsetMSecs(int64_t utcMSecs) {
  return LocalOffset(FileTimeOf(utcMSecs * FileTimeUnitsPerMSec + FileTimeUnitsOf1970)) /
         FileTimeUnitsPerMSec;
}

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
  dialog.rgbResult = static_cast<COLORREF>(initialBgr);
  dialog.lpCustColors = customColors_.data();
  dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!ChooseColorW(&dialog)) return std::nullopt;
  return static_cast<uint32_t>(dialog.rgbResult);
}

// ---- desktop services ----

void Win32Desktop::RefreshDisplays() {
  if (displaysKnown_ && line_ != nullptr && !line_->TakeWorkAreaChange()) return;
  displaysKnown_ = true;
  displays_.clear();
  EnumDisplayMonitors(nullptr, nullptr, AddDisplay, reinterpret_cast<LPARAM>(&displays_));
  if (!displays_.empty()) return;
  // A session without a display to enumerate (a service desktop) still has
  // the primary work area, which the line can use.
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  displays_.push_back({"", true, PortRect(screen), PortRect(area)});
}

const std::vector<port::Display>& Win32Desktop::Displays() {
  RefreshDisplays();
  return displays_;
}

std::string Win32Desktop::ProgramFilePath() {
  // Long paths do not fit MAX_PATH: grow until the name is not cut short.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) ThrowLastError("GetModuleFileName");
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
  if (SUCCEEDED(
          SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming))) {
    folder = Narrow(std::wstring(roaming) + L"\\Morvane");
  }
  CoTaskMemFree(roaming);  // also after a failure
  return folder;
}

std::vector<std::string> Win32Desktop::Arguments() {
  // The C runtime has split the command line already; the shell's splitter
  // would load its large DLL at start.
  std::vector<std::string> result;
  for (int i = 1; i < __argc && __wargv != nullptr; ++i) result.push_back(Narrow(__wargv[i]));
  return result;
}

bool Win32Desktop::TrayAvailable() {
  // The taskbar's window holds the notification area; without Explorer
  // running there is none.
  return FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr;
}

void Win32Desktop::Notify(const std::string& title, const std::string& text) {
  if (line_ != nullptr && line_->TrayIcon() != nullptr) line_->TrayIcon()->ShowBalloon(title, text);
}

void Win32Desktop::OpenDocument(const std::string& path) {
  // The shell may hand the document to a COM handler. Set up here, not at
  // start, so that a run that opens nothing does not load COM.
  if (!comInitialized_) {
    comInitialized_ = true;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  }
  ShellExecuteW(BoxOwner(), L"open", Widen(path).c_str(), nullptr, nullptr, SW_SHOW);
}

// ---- the program's windows ----

std::unique_ptr<port::TimerDriver> Win32Desktop::CreateTimer(port::TimerEvents& events) {
  return std::make_unique<Win32TimerDriver>(events);
}

std::unique_ptr<port::LineWindow> Win32Desktop::CreateLineWindow(port::LineWindowEvents& events,
                                                                 const std::string& title) {
  return std::make_unique<Win32LineWindow>(events, Widen(title), line_);
}

std::unique_ptr<port::StartDialogWindow> Win32Desktop::CreateStartDialog(
    const port::StartDialogLayout& layout, port::StartDialogEvents& events) {
  return std::make_unique<Win32StartDialog>(layout, events, [this] { return BoxOwner(); });
}

void Win32Desktop::RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (line_ != nullptr && line_->TranslateShortcut(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace morvane
