// The commands that change how the line looks.
#include "line/Color.h"
#include "line/Commands.h"
#include "text/IntConv.h"
#include "text/IsDigits.h"
#include "text/Texts.h"

namespace morvane {

FollowUp AppearanceCommands::ToggleOrientation() {
  c_.model.SetHorizontal(!c_.model.Values().horizontal);
  return FollowUp::Tick;
}

FollowUp AppearanceCommands::ToggleDirection() {
  c_.model.SetLeftOrTopEndStays(!c_.model.Values().leftOrTopEndStays);
  return FollowUp::Tick;
}

FollowUp AppearanceCommands::AskThickness() {
  c_.pause.Paused([this] {
    const Settings& s = c_.model.Values();
    const bool horizontal = s.horizontal;
    // A horizontal line's thickness is its height and a vertical one's is its width, so the title
    // and the prefilled value follow the orientation.
    const char* title = horizontal ? texts::prompt::HeightTitle : texts::prompt::WidthTitle;
    std::string answer;
    do {
      answer = c_.boxes.InputBox(title, texts::prompt::Thickness,
                                 std::to_string(horizontal ? s.height : s.width));
    } while (!IsDigits(answer));
    c_.model.SetThickness(ParseInt32(answer));
  });
  return FollowUp::Nothing;
}

FollowUp AppearanceCommands::ChooseColor() {
  c_.pause.Paused([this] {
    std::optional<uint32_t> chosen;
    c_.boxes.Open(
        [this, &chosen] { chosen = c_.desktop.ChooseColor(ColorToBgr(c_.model.Values().color)); });
    // No colour chosen leaves the setting and the view as they are.
    if (!chosen) return;
    c_.model.SetColor(static_cast<int32_t>(*chosen));
    // Redrawn here because the command asks for no tick.
    c_.view.ShowColor(c_.model.Values());
  });
  return FollowUp::Nothing;
}

FollowUp AppearanceCommands::ToggleTaskbarButton() {
  c_.model.SetTaskbarButton(!c_.model.Values().taskbarButton);
  // The view is told directly, as no tick follows this command.
  c_.view.ShowTaskbarButton(c_.model.Values());
  return FollowUp::Nothing;
}

}  // namespace morvane
