// The start command: the start date and time dialog, filled from the start.
#include "line/StartDialog.h"
#include "line/LineTimer.h"
#include "time/MSecs.h"
#include "text/Utf8.h"
#include "line/BoundSettings.h"

void LineTimer::StartExecute() {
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
