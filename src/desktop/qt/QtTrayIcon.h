// The tray icon on Qt: a QSystemTrayIcon, which reaches XEmbed trays and
// StatusNotifierItem hosts alike. Its clicks open the line's own menu.
#pragma once

#include <QSystemTrayIcon>
#include <functional>

#include "port/Desktop.h"

namespace morvane {

class QtTrayIcon final : public port::TrayIcon {
 public:
  // openMenu: opens the line's pop-up menu at the pointer.
  explicit QtTrayIcon(std::function<void()> openMenu);

  [[nodiscard]] int32_t PictureSize() override;
  void SetVisible(bool visible) override;
  void SetPicture(const std::vector<uint32_t>& pixels, int32_t size) override;
  void SetToolTip(const std::string& text) override;

  [[nodiscard]] QSystemTrayIcon& Icon() { return icon_; }

 private:
  QSystemTrayIcon icon_;
};

}  // namespace morvane
