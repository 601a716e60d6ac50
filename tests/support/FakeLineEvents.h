// Stands in for the core behind a line window: records what the window
// reports and lets a test react inside the call, as the core would.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "port/Desktop.h"

namespace morvane {

struct FakeLineEvents : port::LineWindowEvents {
  int activations = 0;
  int closeRequests = 0;
  int sessionEnds = 0;
  int toolTipsShown = 0;
  int toolTipsHidden = 0;
  std::vector<port::MouseButton> presses;
  std::vector<int> triggered;
  std::vector<std::pair<int, int>> choicesTriggered;
  int menuOpenings = 0;
  // What MenuOpening answers: false while the core has a box open.
  bool menuAllowed = true;
  int traysDocked = 0;
  std::function<void(port::MouseButton)> onPress;
  std::function<void(int)> onTrigger;
  std::function<void()> onToolTipShown;

  void Activated() override { ++activations; }
  void MousePressed(port::MouseButton button) override {
    presses.push_back(button);
    if (onPress) onPress(button);
  }
  void ActionTriggered(int actionIndex) override {
    triggered.push_back(actionIndex);
    if (onTrigger) onTrigger(actionIndex);
  }
  void ChoiceTriggered(int actionIndex, int choiceIndex) override {
    choicesTriggered.emplace_back(actionIndex, choiceIndex);
  }
  bool MenuOpening() override {
    ++menuOpenings;
    return menuAllowed;
  }
  void CloseRequested() override { ++closeRequests; }
  void SessionEnding() override { ++sessionEnds; }
  void ToolTipShown() override {
    ++toolTipsShown;
    if (onToolTipShown) onToolTipShown();
  }
  void ToolTipHidden() override { ++toolTipsHidden; }
  void TrayDocked() override { ++traysDocked; }
};

}  // namespace morvane
