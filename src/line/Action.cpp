#include "line/Action.h"

Action::Action(port::LineWindow& window, const port::ActionSpec& definition)
    : FWindow(window), FIndex(window.AddAction(definition)), FCaption(definition.caption) {}

void Action::SetCaption(const std::string& caption) {
  FCaption = caption;
  FWindow.SetActionCaption(FIndex, caption);
}

void Action::SetChecked(bool checked) {
  FChecked = checked;
  FWindow.SetActionChecked(FIndex, checked);
}
