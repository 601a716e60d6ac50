// The commands that change how the line looks.
#include "line/Color.h"
#include "line/Commands.h"
#include "text/IntConv.h"
#include "text/IsDigits.h"
#include "text/Texts.h"

void AppearanceCommands::ToggleOrientation() {
  c_.model.SetHorizontal(!c_.model.Values().horizontal);
  c_.line.Tick();
}

void AppearanceCommands::ToggleDirection() {
  c_.model.SetLeftOrTopEndStays(!c_.model.Values().leftOrTopEndStays);
  c_.line.Tick();
}

void AppearanceCommands::AskThickness() {
  c_.modal.Paused([this] {
    const Settings& s = c_.model.Values();
    const bool horizontal = s.horizontal;
    const char* title = horizontal ? texts::prompt::HeightTitle : texts::prompt::WidthTitle;
    std::string answer;
    do {
      answer = c_.modal.InputBox(title, texts::prompt::Thickness,
                                 std::to_string(horizontal ? s.height : s.width));
    } while (!IsDigits(answer));
    c_.model.SetThickness(ParseInt32(answer));
  });
}

void AppearanceCommands::ChooseColor() {
  c_.modal.Paused([this] {
    c_.line.ShowSettings();
    const std::optional<uint32_t> chosen =
        c_.desktop.ChooseColor(ColorToBgr(c_.model.Values().color));
    c_.modal.AbortIfClosed();
    if (!chosen) return;
    c_.model.SetColor(static_cast<int32_t>(*chosen));
    c_.view.ShowColor(c_.model.Values());
  });
}

void AppearanceCommands::ToggleTaskbarButton() {
  c_.model.SetTaskbarButton(!c_.model.Values().taskbarButton);
  c_.view.ShowTaskbarButton(c_.model.Values());
}
