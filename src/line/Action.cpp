/*
 * Each setter compares against the cached value and returns early when equal, so the menu hears
 * only of real changes; index_ is the slot AddAction returned at construction, used for every
 * later update.
 */
#include "line/Action.h"

namespace morvane {

Action::Action(port::LineMenu& menu, const port::ActionSpec& definition)
    : menu_(menu), index_(menu.AddAction(definition)), caption_(definition.caption) {}

void Action::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  menu_.SetActionCaption(index_, caption);
}

void Action::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  menu_.SetActionChecked(index_, checked);
}

void Action::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  menu_.SetActionEnabled(index_, enabled);
}

}  // namespace morvane
