// The line's commands as a Win32 pop-up menu and an accelerator table. The
// menu is built anew when its entries or choices change, and kept in step
// with captions, check marks and greying in place otherwise.
#pragma once

#include "Win32.h"

#include <string>
#include <vector>

#include "Handles.h"
#include "port/Desktop.h"

namespace morvane {

class Win32LineMenu final : public port::LineMenu {
 public:
  explicit Win32LineMenu(port::LineWindowEvents& events) : events_(events) {}
  Win32LineMenu(const Win32LineMenu&) = delete;
  Win32LineMenu& operator=(const Win32LineMenu&) = delete;

  int AddAction(const port::ActionSpec& definition) override;
  void SetActionCaption(int actionIndex, const std::string& caption) override;
  void SetActionChecked(int actionIndex, bool checked) override;
  void SetActionEnabled(int actionIndex, bool enabled) override;
  void SetActionChoices(int actionIndex, const std::vector<std::string>& choices,
                        int checkedChoice) override;
  void SetPopupMenu(const std::vector<port::MenuEntry>& entries) override;

  // Null until the core has set the menu's entries.
  [[nodiscard]] HMENU Handle() const { return menu_.get(); }
  // Turns the message into the command of its shortcut, sent to window;
  // true if it was one.
  bool TranslateShortcut(HWND window, MSG& message);
  // A WM_COMMAND from the menu or a shortcut.
  void OnCommand(WPARAM wParam);

 private:
  struct Action {
    std::wstring caption;
    char shortcutKey;
    bool checked;
    bool enabled;
    std::vector<std::wstring> choices;  // of its submenu, if it has one
    int checkedChoice;
  };

  void RebuildShortcuts();
  void RebuildMenu();
  void ShowAction(int actionIndex);
  // MFS_ states, which AppendMenu takes as MF_ flags too.
  [[nodiscard]] static UINT EntryState(const Action& action);
  [[nodiscard]] std::wstring MenuText(const Action& action) const;
  [[nodiscard]] bool HasAction(int actionIndex) const;

  port::LineWindowEvents& events_;
  std::vector<Action> actions_;
  std::vector<port::MenuEntry> menuEntries_;
  UniqueMenu menu_;
  UniqueAccelerators shortcuts_;
};

}  // namespace morvane
