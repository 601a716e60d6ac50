#include "app/Program.h"

#include "line/StartDialog.h"
#include "line/LineTimer.h"
#include "line/WorkArea.h"
#include "app/CommandLine.h"
#include "app/ErrorHandler.h"
#include "time/MSecs.h"
#include "line/BoundSettings.h"

namespace {
// The globals name objects of this run only; none outlives it.
struct GlobalsReset {
  ~GlobalsReset() {
    Form0 = nullptr;
    Form1 = nullptr;
    Application = nullptr;
    delete Monitor;
    Monitor = nullptr;
    delete Param;
    Param = nullptr;
  }
};
}  // namespace

int RunProgram(port::Desktop& desktop) {
  GlobalsReset resetGlobals;
  LaunchDateTime = desktop.Now();
  NowMSecs = LocalDateTimeToMSecs(LaunchDateTime);
  ErrorHandler application(desktop);
  Application = &application;
  // Dates and times are always "yyyy/mm/dd" and "hh:mm:ss"; nothing to set.
  const std::string launchTime = MSecsToDateTimeText(NowMSecs);
  Param = new BoundSettings(launchTime, desktop.ProgramFilePath(), desktop.UserSettingsFolder());
  Monitor = new WorkArea(desktop);
  application.CreateForm(Form0);
  application.CreateForm(Form1);
  ApplyCommandLine(desktop.Arguments());
  Form0->SetBounds(1, 1, 1, 1);

  Form0->Show();
  desktop.RunMessageLoop();
  // A loop that ended without closing the window still saves the settings.
  if (!Form0->Closed()) application.HandleEvent([] { Form0->FormCloseQuery(); });
  return 0;
}
