// The line's tooltip: Qt's tooltip at the pointer, with the text the core
// gives each time Qt asks for one. Qt hides it on its own (a key, a click,
// its time out) and says nothing; the core learns of that at its next text.
#pragma once

#include <QPoint>
#include <string>

#include "port/Desktop.h"

class QWidget;

namespace morvane {

class QtLineToolTip {
 public:
  QtLineToolTip(QWidget& line, port::LineWindowEvents& events) : line_(line), events_(events) {}
  QtLineToolTip(const QtLineToolTip&) = delete;
  QtLineToolTip& operator=(const QtLineToolTip&) = delete;

  [[nodiscard]] bool Hidden() const { return state_ == State::Hidden; }
  // Qt asks for the tooltip with the pointer here.
  void Ask(const QPoint& globalPosition);
  void SetText(const std::string& text);
  void Hide();

 private:
  enum class State {
    Hidden,
    Asked,  // the core was told, its text is on the way
    Shown,
  };

  QWidget& line_;
  port::LineWindowEvents& events_;
  State state_ = State::Hidden;
  QPoint at_;  // the pointer when the tooltip was asked for
};

}  // namespace morvane
