// The commands of the tray icon, click-through and the end notice.
#include "line/Commands.h"

namespace morvane {

FollowUp TrayCommands::ToggleTrayIcon() {
  const bool trayAvailable = c_.desktop.TrayAvailable();
  c_.view.SetTrayAvailable(trayAvailable);
  // Greyed in the menu; the tray may have gone since it opened.
  if (!trayAvailable) return FollowUp::Nothing;
  c_.model.SetTrayIcon(!c_.model.Values().trayIcon, trayAvailable);
  c_.view.ShowClickThrough(c_.model.Values());
  return FollowUp::Tick;  // shows or hides the icon
}

FollowUp TrayCommands::ToggleClickThrough() {
  const bool trayAvailable = c_.desktop.TrayAvailable();
  c_.view.SetTrayAvailable(trayAvailable);
  c_.model.SetClickThrough(!c_.model.Values().clickThrough, trayAvailable);
  c_.view.ShowClickThrough(c_.model.Values());
  return FollowUp::Nothing;
}

FollowUp TrayCommands::ToggleEndNotice() {
  c_.model.SetEndNotice(!c_.model.Values().endNotice);
  return FollowUp::Nothing;
}

}  // namespace morvane
