// The desktop port on Windows: the system's clock, work area, shell and
// common dialogs, and the program's own windows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Win32.h"
#include "port/Desktop.h"

namespace morvane {

class Win32LineWindow;

class Win32Desktop final : public port::Desktop {
 public:
  Win32Desktop() = default;
  Win32Desktop(const Win32Desktop&) = delete;
  Win32Desktop& operator=(const Win32Desktop&) = delete;

  [[nodiscard]] int64_t UtcMSecs() override;
  [[nodiscard]] int64_t ZoneOffsetMSecs(int64_t utcMSecs) override;

  void ShowMessage(const std::string& title, const std::string& text) override;
  void ShowError(const std::string& title, const std::string& text) override;
  [[nodiscard]] std::string InputBox(const std::string& title, const std::string& prompt,
                                     const std::string& defaultText) override;
  [[nodiscard]] std::optional<uint32_t> ChooseColor(uint32_t initialBgr) override;

  [[nodiscard]] const std::vector<port::Display>& Displays() override;
  [[nodiscard]] std::string ProgramFilePath() override;
  [[nodiscard]] std::string UserSettingsFolder() override;
  [[nodiscard]] std::vector<std::string> Arguments() override;
  [[nodiscard]] bool TrayAvailable() override;
  void Notify(const std::string& title, const std::string& text) override;
  void OpenDocument(const std::string& path) override;

  [[nodiscard]] std::unique_ptr<port::TimerDriver> CreateTimer(port::TimerEvents& events) override;
  [[nodiscard]] std::unique_ptr<port::LineWindow> CreateLineWindow(
      port::LineWindowEvents& events, const std::string& title) override;
  [[nodiscard]] std::unique_ptr<port::StartDialogWindow> CreateStartDialog(
      const port::StartDialogLayout& layout, port::StartDialogEvents& events) override;

  void RunMessageLoop() override;

 private:
  // The line window owns every box the program opens, so they stay with it
  // on top; none once it has closed.
  [[nodiscard]] HWND BoxOwner() const;
  // Asks the system for the displays again once the line window heard they
  // may have changed; they are read on every tick.
  void RefreshDisplays();

  Win32LineWindow* line_ = nullptr;
  bool displaysKnown_ = false;
  std::vector<port::Display> displays_;
  bool comInitialized_ = false;
  std::array<COLORREF, 16> customColors_{};
};

}  // namespace morvane
