// The line: a borderless, always-on-top pop-up window whose background is the
// line's colour, with the pop-up menu and Ctrl+key shortcuts of the commands.
// It is owned by a window of its own that carries the program's taskbar
// button, so the button can be hidden while the line stays.
#pragma once

#include "Win32.h"

#include <optional>
#include <string>
#include <vector>

#include "Handles.h"
#include "Win32LineMenu.h"
#include "Win32LineToolTip.h"
#include "Win32TrayIcon.h"
#include "port/Desktop.h"

namespace morvane {

class Win32LineWindow final : public port::LineWindow {
 public:
  // title: the taskbar button's text. self: the desktop's pointer to the
  // line window, which this object keeps pointing at itself while it lives.
  Win32LineWindow(port::LineWindowEvents& events, const std::wstring& title,
                  Win32LineWindow*& self);
  ~Win32LineWindow() override;
  Win32LineWindow(const Win32LineWindow&) = delete;
  Win32LineWindow& operator=(const Win32LineWindow&) = delete;

  void SetBounds(const port::Bounds& bounds) override;
  [[nodiscard]] port::Bounds GetBounds() const override;
  void SetColor(uint32_t colorBgr) override;
  void Show() override;
  void Close() override;
  void DragWithLeftButton() override;
  void ShowTaskbarButton(bool visible) override;
  void SetClickThrough(bool on) override;
  void SetToolTipText(const std::string& text) override;

  [[nodiscard]] port::LineMenu& Menu() override { return menu_; }
  [[nodiscard]] std::unique_ptr<port::TrayIcon> CreateTrayIcon() override;

  // The tray icon, while the core has one.
  [[nodiscard]] Win32TrayIcon* TrayIcon() const { return trayIcon_; }

  // The window that owns the program's modal boxes; null once closed.
  [[nodiscard]] HWND Handle() const { return hwnd_.get(); }
  // Whether the work area may have changed since the last call.
  [[nodiscard]] bool TakeWorkAreaChange();
  // Runs the command whose shortcut the message is; true if it was one.
  bool TranslateShortcut(MSG& message);

  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleOwnerMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void OnActivate(WPARAM wParam);
  void OnContextMenu(LPARAM lParam);
  void OpenMenuAt(POINT at);
  // In place of a menu while a box is open.
  void BringBoxToFront();
  void OnTrayIcon(WPARAM wParam, LPARAM lParam);
  void OnClose();
  void Destroy();
  void OnEraseBackground(HDC dc);
  void ApplyTaskbarButton();

  // How long a closed line's tray icon waits for its balloon to go.
  static constexpr UINT_PTR BalloonWaitTimer = 0x4257;
  static constexpr UINT BalloonWaitMSecs = 5000;

  port::LineWindowEvents& events_;
  Win32LineWindow*& self_;
  Win32LineMenu menu_;
  Win32LineToolTip toolTip_;
  UniqueBrush brush_;
  // Declared in this order so that the line goes before its owner.
  UniqueWindow owner_;
  UniqueWindow hwnd_;
  Win32TrayIcon* trayIcon_ = nullptr;
  // Sent to every top-level window when Explorer's taskbar starts again.
  UINT taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  // Where the line is, as last placed or moved; kept so that a tick that
  // changes nothing asks the system nothing.
  std::optional<port::Bounds> placed_;
  bool workAreaChanged_ = true;
  bool shown_ = false;
  bool taskbarButton_ = true;
  bool closing_ = false;
};

}  // namespace morvane
