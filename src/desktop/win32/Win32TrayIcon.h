// The tray icon on Windows: Shell_NotifyIconW with NOTIFYICON_VERSION_4. Its
// messages come to the line window, which opens its own menu for them.
#pragma once

#include "Win32.h"

#include <shellapi.h>

#include <memory>
#include <string>
#include <type_traits>

#include "port/Desktop.h"

namespace morvane {

// The message the tray sends the line window about its icon.
constexpr UINT WM_TRAY_ICON = WM_APP + 1;

class Win32TrayIcon final : public port::TrayIcon {
 public:
  // window: the line window, which gets WM_TRAY_ICON. self: the line
  // window's pointer to its icon, kept pointing here while this lives.
  Win32TrayIcon(HWND window, Win32TrayIcon*& self);
  ~Win32TrayIcon() override;
  Win32TrayIcon(const Win32TrayIcon&) = delete;
  Win32TrayIcon& operator=(const Win32TrayIcon&) = delete;

  [[nodiscard]] int32_t PictureSize() override;
  void SetVisible(bool visible) override;
  void SetPicture(const std::vector<uint32_t>& pixels, int32_t size) override;
  void SetToolTip(const std::string& text) override;

  // A balloon from the icon, which Windows 10 and later show as a toast;
  // nothing while the icon is hidden.
  void ShowBalloon(const std::string& title, const std::string& text);
  // Whether a balloon shows or waits to, until the tray says it went.
  [[nodiscard]] bool BalloonUp() const { return balloonUp_ && visible_; }
  void BalloonGone() { balloonUp_ = false; }
  // Explorer started again and has forgotten the icon.
  void AddAgain();

 private:
  struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
  };

  [[nodiscard]] NOTIFYICONDATAW Data(UINT flags) const;
  void Add();

  HWND window_;
  Win32TrayIcon*& self_;
  std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter> icon_;
  std::wstring toolTip_;
  bool visible_ = false;
  bool balloonUp_ = false;
};

}  // namespace morvane
