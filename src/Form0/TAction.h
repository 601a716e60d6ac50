// One command of the line window: caption, Ctrl+key shortcut and check mark,
// mirrored at once into the window's menu.
#pragma once

#include <string>

#include "platform/Desktop.h"

class TAction {
 public:
  TAction(port::LineWindow& window, const port::ActionSpec& definition);
  TAction(const TAction&) = delete;
  TAction& operator=(const TAction&) = delete;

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
