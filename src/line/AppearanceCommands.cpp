// The commands that change how the line looks.
#include "line/Color.h"
#include "line/LineTimer.h"
#include "text/IntConv.h"
#include "text/IsDigits.h"

namespace {
constexpr const char* ThicknessPrompt = "ピクセル単位で指定してください";
}  // namespace

void LineTimer::ToggleOrientation() {
  settings_.horizontal = settings_.horizontal == 1 ? 0 : 1;
  // The line now shrinks along the other side of the work area.
  UpdateTickInterval();
  Tick();
}

void LineTimer::ToggleDirection() {
  settings_.direction = settings_.direction == 1 ? 0 : 1;
  Tick();
}

void LineTimer::AskThickness() {
  Paused([this] {
    const bool horizontal = settings_.horizontal == 1;
    const char* title = horizontal ? "ラインの太さ(Height)" : "ラインの太さ(Width)";
    std::string answer;
    do {
      answer = InputBox(title, ThicknessPrompt,
                        IntToStr(horizontal ? settings_.height : settings_.width));
    } while (!IsDigits(answer));
    const int32_t thickness = StrToInt(answer);
    if (horizontal) {
      settings_.height = thickness;
    } else {
      settings_.width = thickness;
    }
  });
}

void LineTimer::ChooseColor() {
  Paused([this] {
    ShowSettings();
    const std::optional<uint32_t> chosen = desktop_.ChooseColor(ColorToBgr(settings_.color));
    AbortIfClosed();
    if (!chosen) return;
    settings_.color = static_cast<int32_t>(*chosen);
    ShowColor();
  });
}

void LineTimer::ToggleTaskbarButton() {
  settings_.taskbarButton = settings_.taskbarButton == 1 ? 0 : 1;
  ShowTaskbarButton();
}
