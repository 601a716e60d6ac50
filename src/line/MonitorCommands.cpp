// The command that picks the display whose work area carries the line.
#include "line/Displays.h"
#include "line/LineTimer.h"
#include "time/Int32.h"

void LineTimer::ShowDisplays() {
  // The list as it is now: a display may have come or gone since the last
  // opening of the menu.
  listedDisplays_ = desktop_.Displays();
  std::vector<std::string> captions;
  captions.reserve(listedDisplays_.size());
  for (std::size_t i = 0; i < listedDisplays_.size(); ++i) {
    captions.push_back(DisplayCaption(i + 1, listedDisplays_[i]));
  }
  const std::optional<std::size_t> inUse = DisplayInUse(listedDisplays_, settings_.monitor);
  window_->SetActionChoices(static_cast<int>(Command::ChooseMonitor), captions,
                            inUse ? static_cast<int>(*inUse) : -1);
}

void LineTimer::ChooseListedDisplay(int choiceIndex) {
  if (choiceIndex < 0 || static_cast<std::size_t>(choiceIndex) >= listedDisplays_.size()) return;
  // A copy: moving the line may list the displays anew.
  const port::Display chosen = listedDisplays_[static_cast<std::size_t>(choiceIndex)];
  MoveToDisplay(chosen);
}

void LineTimer::CycleDisplay() {
  const std::vector<port::Display> displays = desktop_.Displays();
  const std::optional<std::size_t> inUse = DisplayInUse(displays, settings_.monitor);
  if (!inUse) return;
  const std::size_t next = (*inUse + 1) % displays.size();
  // With one display there is nowhere to go; the choice, also that of a
  // display now away, stays as it is.
  if (next == *inUse) return;
  MoveToDisplay(displays[next]);
}

void LineTimer::MoveToDisplay(const port::Display& display) {
  const port::Rect from = workArea_.Rect();
  // Choosing the primary display while following it anyway is no choice:
  // the settings file stays as a user who never chose one has it.
  if (!(display.primary && settings_.monitor.empty())) settings_.monitor = display.name;
  const port::Rect to = workArea_.Rect();
  // The line keeps its distance from the work area's edge across it, so that
  // it lands on the new display wherever that lies.
  settings_.top = WrappingAdd(settings_.top, WrappingSub(to.top, from.top));
  settings_.left = WrappingAdd(settings_.left, WrappingSub(to.left, from.left));
  UpdateTickInterval();
  Tick();
}
