// The command that picks the display whose work area carries the line.
#include "line/Commands.h"
#include "line/Displays.h"
#include "time/Int32.h"

namespace morvane {

void DisplayCommands::ListDisplays() {
  // The list as it is now: a display may have come or gone since the last
  // opening of the menu.
  listed_ = c_.desktop.Displays();
  std::vector<std::string> captions;
  captions.reserve(listed_.size());
  for (std::size_t i = 0; i < listed_.size(); ++i) {
    captions.push_back(DisplayCaption(i + 1, listed_[i]));
  }
  const std::optional<std::size_t> inUse = DisplayInUse(listed_, c_.model.Values().display);
  c_.view.ShowChoices(Command::ChooseDisplay, captions, inUse ? static_cast<int>(*inUse) : -1);
}

FollowUp DisplayCommands::ChooseListed(int choiceIndex) {
  if (choiceIndex < 0 || static_cast<std::size_t>(choiceIndex) >= listed_.size()) {
    return FollowUp::Nothing;
  }
  // A copy: moving the line may list the displays anew.
  const port::Display chosen = listed_[static_cast<std::size_t>(choiceIndex)];
  return MoveTo(chosen);
}

FollowUp DisplayCommands::Cycle() {
  const std::vector<port::Display> displays = c_.desktop.Displays();
  const std::optional<std::size_t> inUse = DisplayInUse(displays, c_.model.Values().display);
  if (!inUse) return FollowUp::Nothing;
  const std::size_t next = (*inUse + 1) % displays.size();
  // With one display there is nowhere to go; the choice, also that of a
  // display now away, stays as it is.
  if (next == *inUse) return FollowUp::Nothing;
  return MoveTo(displays[next]);
}

FollowUp DisplayCommands::MoveTo(const port::Display& display) {
  const port::Rect from = c_.workArea.Rect();
  // Choosing the primary display while following it anyway is no choice:
  // the settings file stays as a user who never chose one has it.
  const std::string& chosen = c_.model.Values().display;
  c_.model.SetDisplay(display.primary && chosen.empty() ? chosen : display.name);
  const port::Rect to = c_.workArea.Rect();
  // The line keeps its distance from the work area's edge across it, so that
  // it lands on the new display wherever that lies.
  const Settings& s = c_.model.Values();
  c_.model.SetPlace(WrappingAdd(s.top, WrappingSub(to.top, from.top)),
                    WrappingAdd(s.left, WrappingSub(to.left, from.left)));
  return FollowUp::Tick;
}

}  // namespace morvane
