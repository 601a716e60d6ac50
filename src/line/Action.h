// One command of the line window: caption, Ctrl+key shortcut and check mark,
// mirrored at once into the window's menu.
#pragma once

#include <string>

#include "platform/Desktop.h"

class Action {
 public:
  Action(port::LineWindow& window, const port::ActionSpec& definition);
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  [[nodiscard]] const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  [[nodiscard]] bool Checked() const { return FChecked; }
  void SetChecked(bool checked);
  [[nodiscard]] int Index() const { return FIndex; }

 private:
  port::LineWindow& FWindow;
  int FIndex;
  std::string FCaption;
  bool FChecked = false;
};
