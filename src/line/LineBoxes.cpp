/*
 * Wraps each modal box the line opens. Open refreshes the menu from the model, runs the box, then
 * checks the shared LineState.
 */
#include "line/LineBoxes.h"

#include "line/ErrorHandler.h"

namespace morvane {

LineBoxes::LineBoxes(port::Desktop& desktop, const PeriodModel& model, SettingsView& view,
                     const LineState& state, const std::string& title)
    : desktop_(desktop), model_(model), view_(view), state_(state), title_(title) {}

void LineBoxes::Open(const std::function<void()>& box) {
  view_.ShowMenu(model_.Values());
  box();
  // Checked after the box returns, since its message loop may have closed the line; the throw
  // skips whatever the caller meant to do next.
  AbortIfClosed();
}

void LineBoxes::AbortIfClosed() const {
  if (state_.closed) throw ClosedWhileBoxOpen();
}

std::string LineBoxes::InputBox(const std::string& title, const std::string& prompt,
                                const std::string& defaultText) {
  std::string answer;
  Open([&] { answer = desktop_.InputBox(title, prompt, defaultText); });
  return answer;
}

void LineBoxes::ShowMessage(const std::string& text) {
  Open([&] { desktop_.ShowMessage(title_, text); });
}

}  // namespace morvane
