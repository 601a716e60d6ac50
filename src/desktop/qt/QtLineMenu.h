// The line's commands as QActions: their shortcuts work in the owner window,
// and the pop-up menu lists them. It only translates; the captions, marks
// and the menu's order are the core's.
#pragma once

#include <QPoint>
#include <vector>

#include "port/Desktop.h"

class QAction;
class QMenu;
class QWidget;

namespace morvane {

class QtLineMenu final : public port::LineMenu {
 public:
  // owner: the window the shortcuts work in, which owns the menu too.
  QtLineMenu(QWidget& owner, port::LineWindowEvents& events);
  QtLineMenu(const QtLineMenu&) = delete;
  QtLineMenu& operator=(const QtLineMenu&) = delete;

  int AddAction(const port::ActionSpec& definition) override;
  void SetActionCaption(int actionIndex, const std::string& caption) override;
  void SetActionChecked(int actionIndex, bool checked) override;
  void SetActionEnabled(int actionIndex, bool enabled) override;
  void SetActionChoices(int actionIndex, const std::vector<std::string>& choices,
                        int checkedChoice) override;
  void SetPopupMenu(const std::vector<port::MenuEntry>& entries) override;

  // Whether the line lets the menu open now; while a box of the program is
  // open it does not, and that box comes to the front instead.
  [[nodiscard]] bool MayOpen();
  // Opens the pop-up menu at this place on the screen; returns when it closes.
  void Exec(const QPoint& at);
  // Runs the enabled action whose shortcut is Ctrl + key ('A'..'Z',
  // '0'..'9'), for a window whose keys Qt does not see; false when none has it.
  bool TriggerShortcut(char key);

 private:
  struct Command {
    QAction* action;
    bool checked;              // as the core set it
    QMenu* choices = nullptr;  // the entry's submenu, once it has one
  };

  Command& CommandAt(int actionIndex);

  QWidget& owner_;
  port::LineWindowEvents& events_;
  QMenu* menu_;
  std::vector<Command> commands_;
};

}  // namespace morvane
