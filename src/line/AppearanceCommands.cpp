// The commands that change how the line looks.
#include "line/LineTimer.h"

#include "line/Color.h"
#include "text/IntConv.h"
#include "text/IsDigits.h"
#include "line/BoundSettings.h"

namespace {
constexpr const char* ThicknessPrompt = "ピクセル単位で指定してください";
}  // namespace

void LineTimer::HorizontalTrueExecute() {
  Param->SetHorizontalTrue(Param->GetHorizontalTrue() == 1 ? 0 : 1);
  // The line now shrinks along the other side of the work area.
  Param->UpdateTimerInterval();
  TimerAction();
}

void LineTimer::VectorTrueExecute() {
  Param->SetVectorTrue(Param->GetVectorTrue() == 1 ? 0 : 1);
  TimerAction();
}

void LineTimer::ThicknessExecute() {
  Paused([this] {
    const bool horizontal = Param->GetHorizontalTrue() == 1;
    const char* title = horizontal ? "ラインの太さ(Height)" : "ラインの太さ(Width)";
    std::string answer;
    do {
      answer = InputBox(title, ThicknessPrompt,
                        IntToStr(horizontal ? Param->GetHeight() : Param->GetWidth()));
    } while (!IsDigits(answer));
    const int32_t thickness = StrToInt(answer);
    if (horizontal) {
      Param->SetHeight(thickness);
    } else {
      Param->SetWidth(thickness);
    }
  });
}

void LineTimer::ColorSettingExecute() {
  Paused([this] {
    const std::optional<uint32_t> chosen = FDesktop.ChooseColor(ColorToBgr(Color()));
    AbortIfClosed();
    if (!chosen) return;
    Param->SetColor(static_cast<int32_t>(*chosen));
    SetColor(Param->GetColor());
  });
}

void LineTimer::IconVisibleExecute() {
  Param->SetIconTrue(Param->GetIconTrue() == 1 ? 0 : 1);
  ShowTaskbarIcon(Param->GetIconTrue());
}
