#include "line/StartDialog.h"

#include "line/LineTimer.h"
#include "app/ErrorHandler.h"
#include "time/MSecs.h"
#include "line/BoundSettings.h"

StartDialog* Form1 = nullptr;

StartDialog::StartDialog(port::Desktop& desktop)
    : FDesktop(desktop), FWindow(desktop.CreateStartDialog(Layout(), *this)) {}

port::StartDialogLayout StartDialog::Layout() {
  port::StartDialogLayout layout;
  layout.caption = "タイマー開始時間";
  layout.clientWidth = 216;
  layout.clientHeight = 88;
  layout.datePicker = {16, 16, 96, 20};
  layout.timePicker = {128, 16, 72, 20};
  layout.okButton = {80, 48, 52, 24};
  layout.cancelButton = {144, 48, 52, 24};
  layout.nowButton = {16, 48, 52, 24};
  layout.okCaption = "&OK";
  layout.cancelCaption = "&Cancel";
  layout.nowCaption = "&Now";
  return layout;
}

void StartDialog::ButtonOKClick() {
  // Compared as texts, not instants: a start stored in another form is
  // written back in the full form.
  const std::string text = DateToText(FWindow->GetDate()) + " " + TimeToText(FWindow->GetTime());
  if (Param->GetStart() != text) {
    Param->SetStart(text);
    Param->SetEndlessCounter(0);
  }
  FWindow->EndModal();
}

void StartDialog::ButtonCancelClick() { FWindow->EndModal(); }

void StartDialog::ButtonNowClick() {
  FWindow->SetDate(Today(FDesktop));
  FWindow->SetTime(TimeNow(FDesktop));
}

void StartDialog::OkClicked() {
  // The line window may have closed under the dialog (a log-off); the
  // settings are gone then, but the dialog must still close.
  if (Form0 == nullptr || Form0->Closed()) {
    FWindow->EndModal();
    return;
  }
  Application->HandleEvent([this] { ButtonOKClick(); });
}

void StartDialog::CancelClicked() {
  Application->HandleEvent([this] { ButtonCancelClick(); });
}

void StartDialog::NowClicked() {
  Application->HandleEvent([this] { ButtonNowClick(); });
}
