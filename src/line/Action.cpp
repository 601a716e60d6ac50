#include "line/Action.h"

Action::Action(port::LineWindow& window, const port::ActionSpec& definition)
    : window_(window), index_(window.AddAction(definition)), caption_(definition.caption) {}

void Action::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  window_.SetActionCaption(index_, caption);
}

void Action::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  window_.SetActionChecked(index_, checked);
}

void Action::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  window_.SetActionEnabled(index_, enabled);
}
