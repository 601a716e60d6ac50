// The commands that change how the line looks.
#include "Form0/TForm0.h"

#include "common/Color.h"
#include "common/IntConv.h"
#include "common/IsDigits.h"
#include "ini2/TParam.h"

namespace {
constexpr const char* ThicknessPrompt = "ピクセル単位で指定してください";
}  // namespace

void TForm0::HorizontalTrueExecute() {
  // Only a stored 1 turns into 0; a 0 or any other value turns into 1.
  Param->SetHorizontalTrue(Param->GetHorizontalTrue() == 1 ? 0 : 1);
  // The line now shrinks along the other side of the work area.
  Param->UpdateTimerInterval();
  TimerAction();
}

void TForm0::VectorTrueExecute() {
  // This is the same toggle as the horizontal one, but here the timer interval is not recomputed.
  Param->SetVectorTrue(Param->GetVectorTrue() == 1 ? 0 : 1);
  TimerAction();
}

void TForm0::ThicknessExecute() {
  Paused([this] {
    // A horizontal line asks for and stores its height, a vertical one its width.
    const bool horizontal = Param->GetHorizontalTrue() == 1;
    const char* title = horizontal ? "ラインの太さ(Height)" : "ラインの太さ(Width)";
    std::string answer;
    do {
      // The box reopens until IsDigits accepts the answer, and each time it shows the current
      // thickness rather than the rejected text.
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

void TForm0::ColorSettingExecute() {
  Paused([this] {
    const std::optional<uint32_t> chosen = FDesktop.ChooseColor(ColorToBgr(Color()));
    // This check comes before anything is stored, in case the window closed while the dialog was
    // open.
    AbortIfClosed();
    if (!chosen) return;
    Param->SetColor(static_cast<int32_t>(*chosen));
    SetColor(Param->GetColor());
  });
}

void TForm0::IconVisibleExecute() {
  Param->SetIconTrue(Param->GetIconTrue() == 1 ? 0 : 1);
  ShowTaskbarIcon(Param->GetIconTrue());
}
