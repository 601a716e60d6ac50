/*
 * Keeps each command's caption and check mark, and passes every change on to the window by the
 * index the window returned when the action was added.
 */
#include "Form0/TAction.h"

TAction::TAction(port::LineWindow& window, const port::ActionSpec& definition)
    : FWindow(window), FIndex(window.AddAction(definition)), FCaption(definition.caption) {}

void TAction::SetCaption(const std::string& caption) {
  FCaption = caption;
  FWindow.SetActionCaption(FIndex, caption);
}

void TAction::SetChecked(bool checked) {
  FChecked = checked;
  FWindow.SetActionChecked(FIndex, checked);
}
