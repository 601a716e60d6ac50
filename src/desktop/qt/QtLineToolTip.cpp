#include "QtLineToolTip.h"

#include <QString>
#include <QToolTip>

namespace morvane {

void QtLineToolTip::Ask(const QPoint& globalPosition) {
  at_ = globalPosition;
  // Qt asks afresh, also after it hid the tooltip on its own: show it again.
  state_ = State::Asked;
  events_.ToolTipShown();
}

void QtLineToolTip::SetText(const std::string& text) {
  if (state_ == State::Hidden) return;
  if (state_ == State::Shown && !QToolTip::isVisible()) {
    state_ = State::Hidden;
    events_.ToolTipHidden();
    return;
  }
  state_ = State::Shown;
  QToolTip::showText(at_, QString::fromStdString(text), &line_);
}

void QtLineToolTip::Hide() {
  if (state_ == State::Hidden) return;
  state_ = State::Hidden;
  QToolTip::hideText();
  events_.ToolTipHidden();
}

}  // namespace morvane
