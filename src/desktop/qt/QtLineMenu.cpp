/*
 * Wraps each core command in a QAction owned by the owner window and keyed by its position in
 * commands_; that index is what the core passes in and what ActionTriggered and ChoiceTriggered
 * report back. The pop-up menu and the choice submenus only list actions, and each SetPopupMenu or
 * SetActionChoices call rebuilds them in full. Check marks live in Command::checked and are pushed
 * onto the QAction, which is checkable only while checked.
 */
#include "QtLineMenu.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace morvane {

QtLineMenu::QtLineMenu(QWidget& owner, port::LineWindowEvents& events)
    : owner_(owner), events_(events), menu_(new QMenu(&owner)) {}

int QtLineMenu::AddAction(const port::ActionSpec& definition) {
  auto* action = new QAction(QString::fromStdString(definition.caption), &owner_);
  if (definition.shortcutKey != 0) {
    // Uppercased so that 'a' and 'A' both give Ctrl+A, the form TriggerShortcut compares against.
    const auto key = static_cast<Qt::Key>(QChar(definition.shortcutKey).toUpper().unicode());
    action->setShortcut(QKeySequence(Qt::CTRL | key));
    // Some platform themes leave shortcuts out of context menus; this menu
    // is the only place the user learns them.
    action->setShortcutVisibleInContextMenu(true);
  }
  // Commands are never removed, so an index stays valid and unique for the menu's lifetime.
  const int index = static_cast<int>(commands_.size());
  QObject::connect(action, &QAction::triggered, &owner_, [this, index] {
    // A checkable QAction flips its own mark when triggered; marks are the core's.
    Command& command = commands_[static_cast<std::size_t>(index)];
    command.action->setChecked(command.checked);
    events_.ActionTriggered(index);
  });
  owner_.addAction(action);  // shortcuts fire only for actions of a widget in the window
  commands_.push_back({action, false});
  return index;
}

QtLineMenu::Command& QtLineMenu::CommandAt(int actionIndex) {
  // at throws std::out_of_range for an index that AddAction never returned.
  return commands_.at(static_cast<std::size_t>(actionIndex));
}

void QtLineMenu::SetActionCaption(int actionIndex, const std::string& caption) {
  CommandAt(actionIndex).action->setText(QString::fromStdString(caption));
}

void QtLineMenu::SetActionChecked(int actionIndex, bool checked) {
  Command& command = CommandAt(actionIndex);
  command.checked = checked;
  // Checkable only while checked, so an unchecked entry looks like any other.
  command.action->setCheckable(checked);
  command.action->setChecked(checked);
}

void QtLineMenu::SetActionEnabled(int actionIndex, bool enabled) {
  CommandAt(actionIndex).action->setEnabled(enabled);
}

void QtLineMenu::SetActionChoices(int actionIndex, const std::vector<std::string>& choices,
                                  int checkedChoice) {
  Command& command = CommandAt(actionIndex);
  if (!command.choices) {
    command.choices = new QMenu(&owner_);
    command.action->setMenu(command.choices);
  }
  // Drops the previous choices; QMenu deletes the actions it created, and their connections go
  // with them.
  command.choices->clear();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    QAction* choice = command.choices->addAction(QString::fromStdString(choices[i]));
    const int choiceIndex = static_cast<int>(i);
    // Checkable only while checked, as the commands' own marks.
    choice->setCheckable(choiceIndex == checkedChoice);
    choice->setChecked(choiceIndex == checkedChoice);
    QObject::connect(choice, &QAction::triggered, &owner_, [this, actionIndex, choiceIndex] {
      events_.ChoiceTriggered(actionIndex, choiceIndex);
    });
  }
}

void QtLineMenu::SetPopupMenu(const std::vector<port::MenuEntry>& entries) {
  // The command actions belong to owner_, so clearing only takes them out of this menu.
  menu_->clear();
  for (const port::MenuEntry& entry : entries) {
    if (entry) {
      menu_->addAction(CommandAt(*entry).action);
    } else {
      menu_->addSeparator();
    }
  }
}

bool QtLineMenu::MayOpen() {
  if (events_.MenuOpening()) return true;
  // The core refused, so the program's open modal box, if there is one, is raised in the menu's
  // place.
  if (QWidget* box = QApplication::activeModalWidget()) {
    box->raise();
    box->activateWindow();
  }
  return false;
}

void QtLineMenu::Exec(const QPoint& at) { menu_->exec(at); }

bool QtLineMenu::TriggerShortcut(char key) {
  const QKeySequence wanted(Qt::CTRL | static_cast<Qt::Key>(QChar(key).unicode()));
  for (const Command& command : commands_) {
    // The first enabled match wins; trigger runs the same handler as a click, which restores the
    // core's mark and tells the core.
    if (command.action->shortcut() == wanted && command.action->isEnabled()) {
      command.action->trigger();
      return true;
    }
  }
  return false;
}

}  // namespace morvane
