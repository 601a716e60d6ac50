/*
 * Turns the core's actions into a Win32 pop-up menu and a Ctrl accelerator table, each action
 * known by its position in actions_. Plain entries carry the command id IDM_FIRST_ACTION plus that
 * index, choices of a submenu an id in the action's own block above IDM_FIRST_CHOICE, and
 * OnCommand maps both back to indexes. SetPopupMenu and SetActionChoices rebuild the whole menu,
 * caption, check and enable changes patch the existing entries, and AddAction rebuilds the
 * shortcut table.
 */
#include "Win32LineMenu.h"

#include <algorithm>

#include "text/WideText.h"
#include "WindowClass.h"
#include "resource.h"

namespace morvane {

namespace {
UINT CommandId(int actionIndex) { return static_cast<UINT>(IDM_FIRST_ACTION + actionIndex); }

// With a block of 20 ids per action, action 2's choice 3 gets IDM_FIRST_CHOICE + 43.
UINT ChoiceId(int actionIndex, int choiceIndex) {
  return static_cast<UINT>(IDM_FIRST_CHOICE + actionIndex * IDM_CHOICES_PER_ACTION + choiceIndex);
}
}  // namespace

int Win32LineMenu::AddAction(const port::ActionSpec& definition) {
  // A new action starts unchecked, enabled and without choices; checkedChoice -1 marks no choice.
  actions_.push_back({Widen(definition.caption), definition.shortcutKey, false, true, {}, -1});
  RebuildShortcuts();
  // The index is the action's position, which every other call takes back; nothing here removes an
  // action, so indexes stay valid.
  return static_cast<int>(actions_.size()) - 1;
}

bool Win32LineMenu::HasAction(int actionIndex) const {
  return actionIndex >= 0 && actionIndex < static_cast<int>(actions_.size());
}

void Win32LineMenu::SetActionCaption(int actionIndex, const std::string& caption) {
  if (!HasAction(actionIndex)) return;
  actions_[static_cast<std::size_t>(actionIndex)].caption = Widen(caption);
  ShowAction(actionIndex);
}

void Win32LineMenu::SetActionChecked(int actionIndex, bool checked) {
  if (!HasAction(actionIndex)) return;
  actions_[static_cast<std::size_t>(actionIndex)].checked = checked;
  ShowAction(actionIndex);
}

void Win32LineMenu::SetActionEnabled(int actionIndex, bool enabled) {
  if (!HasAction(actionIndex)) return;
  actions_[static_cast<std::size_t>(actionIndex)].enabled = enabled;
  ShowAction(actionIndex);
}

// Found by position: the entry of an action with a submenu has no command
// of its own to be found by.
void Win32LineMenu::ShowAction(int actionIndex) {
  // Before SetPopupMenu there is no menu; the state stays in actions_ and RebuildMenu applies it
  // later.
  if (!menu_) return;
  const Action& action = actions_[static_cast<std::size_t>(actionIndex)];
  std::wstring text = MenuText(action);
  // Entry i is at menu position i, because RebuildMenu appends exactly one item per entry,
  // separators included; an action listed twice is updated at both.
  for (std::size_t i = 0; i < menuEntries_.size(); ++i) {
    if (menuEntries_[i] != actionIndex) continue;
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING | MIIM_STATE;
    item.fState = EntryState(action);
    item.dwTypeData = text.data();
    SetMenuItemInfoW(menu_.get(), static_cast<UINT>(i), TRUE, &item);
  }
}

void Win32LineMenu::SetActionChoices(int actionIndex, const std::vector<std::string>& choices,
                                     int checkedChoice) {
  if (!HasAction(actionIndex)) return;
  Action& action = actions_[static_cast<std::size_t>(actionIndex)];
  action.choices.clear();
  // Past the block of commands an action has, choices would run others.
  const std::size_t count = std::min<std::size_t>(choices.size(), IDM_CHOICES_PER_ACTION);
  for (std::size_t i = 0; i < count; ++i) action.choices.push_back(Widen(choices[i]));
  // A checkedChoice outside the stored choices, such as -1, leaves every choice unmarked.
  action.checkedChoice = checkedChoice;
  RebuildMenu();
}

void Win32LineMenu::SetPopupMenu(const std::vector<port::MenuEntry>& entries) {
  menuEntries_ = entries;
  RebuildMenu();
}

void Win32LineMenu::RebuildMenu() {
  // The new menu is built aside, so a throw below leaves the current one in place.
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) ThrowLastError("CreatePopupMenu");
  for (const port::MenuEntry& entry : menuEntries_) {
    // An empty entry, or one naming an unknown action, becomes a separator and still takes its
    // position.
    if (!entry || !HasAction(*entry)) {
      AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const Action& action = actions_[static_cast<std::size_t>(*entry)];
    if (action.choices.empty()) {
      AppendMenuW(menu.get(), MF_STRING | EntryState(action), CommandId(*entry),
                  MenuText(action).c_str());
      continue;
    }
    // Destroying the menu destroys its submenus with it.
    HMENU choices = CreatePopupMenu();
    if (!choices) ThrowLastError("CreatePopupMenu");
    for (std::size_t i = 0; i < action.choices.size(); ++i) {
      const int choice = static_cast<int>(i);
      AppendMenuW(choices, MF_STRING | (choice == action.checkedChoice ? MF_CHECKED : MF_UNCHECKED),
                  ChoiceId(*entry, choice), action.choices[i].c_str());
    }
    AppendMenuW(menu.get(), MF_POPUP | EntryState(action), reinterpret_cast<UINT_PTR>(choices),
                MenuText(action).c_str());
  }
  // Assigning destroys the previous menu and its submenus.
  menu_ = std::move(menu);
}

UINT Win32LineMenu::EntryState(const Action& action) {
  return (action.checked ? MFS_CHECKED : MFS_UNCHECKED) |
         (action.enabled ? MFS_ENABLED : MFS_GRAYED);
}

std::wstring Win32LineMenu::MenuText(const Action& action) const {
  if (action.shortcutKey == 0) return action.caption;
  // Caption "Save" with key 'S' gives "Save\tCtrl+S"; the tab puts the shortcut in the menu's
  // right-hand column.
  return action.caption + L"\tCtrl+" + static_cast<wchar_t>(action.shortcutKey);
}

void Win32LineMenu::RebuildShortcuts() {
  std::vector<ACCEL> table;
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (actions_[i].shortcutKey == 0) continue;
    // Letters and main-row digits are their own virtual-key codes.
    table.push_back({FVIRTKEY | FCONTROL, static_cast<WORD>(actions_[i].shortcutKey),
                     static_cast<WORD>(CommandId(static_cast<int>(i)))});
  }
  // With no shortcuts the table stays null and TranslateShortcut reports false for every message.
  shortcuts_.reset(table.empty()
                       ? nullptr
                       : CreateAcceleratorTableW(table.data(), static_cast<int>(table.size())));
}

bool Win32LineMenu::TranslateShortcut(HWND window, MSG& message) {
  return shortcuts_ && TranslateAcceleratorW(window, shortcuts_.get(), &message) != 0;
}

void Win32LineMenu::OnCommand(WPARAM wParam) {
  const int id = static_cast<int>(LOWORD(wParam));
  // Choice ids lie above every command id, so the block is told apart first; with 20 per action,
  // IDM_FIRST_CHOICE + 43 splits into action 2, choice 3.
  if (id >= IDM_FIRST_CHOICE) {
    const int actionIndex = (id - IDM_FIRST_CHOICE) / IDM_CHOICES_PER_ACTION;
    const int choiceIndex = (id - IDM_FIRST_CHOICE) % IDM_CHOICES_PER_ACTION;
    // Only the action index is checked, not that the choice lies within its list.
    if (HasAction(actionIndex)) events_.ChoiceTriggered(actionIndex, choiceIndex);
    return;
  }
  const int actionIndex = id - IDM_FIRST_ACTION;
  // A shortcut reaches a greyed command too.
  if (HasAction(actionIndex) && actions_[static_cast<std::size_t>(actionIndex)].enabled) {
    events_.ActionTriggered(actionIndex);
  }
}

}  // namespace morvane
