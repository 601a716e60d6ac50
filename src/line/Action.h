// One command of the line window: caption, Ctrl+key shortcut, check mark and
// whether it can be chosen, mirrored at once into the window's menu; setting
// what it already shows does not reach the window.
#pragma once

#include <string>

#include "port/Desktop.h"

namespace morvane {

class Action {
 public:
  Action(port::LineMenu& menu, const port::ActionSpec& definition);
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  void SetChecked(bool checked);
  void SetEnabled(bool enabled);

 private:
  port::LineMenu& menu_;
  int index_;
  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
};

}  // namespace morvane
