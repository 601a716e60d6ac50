// The start command: the start date and time dialog, filled from the start.
#include "Dialog/TForm1.h"
#include "Form0/TForm0.h"
#include "common/MSecs.h"
#include "common/Utf8.h"
#include "ini2/TParam.h"

void TForm0::StartExecute() {
  Paused([this] {
    // The full start text holds the date in characters 1 to 10 and the time
    // in characters 12 to 19.
    const std::string start = Param->GetStart();
    Form1->Window().SetDate(TextToDate(Utf8Copy(start, 0, 10)));
    Form1->Window().SetTime(TextToTime(Utf8Copy(start, 11, 8)));
    Form1->ShowModal();
    AbortIfClosed();
  });
}
