#include "Dialog/TForm1.h"

#include "Form0/TForm0.h"
#include "app/TApplication.h"
#include "common/MSecs.h"
#include "ini2/TParam.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(port::Desktop& desktop)
    : FDesktop(desktop), FWindow(desktop.CreateStartDialog(Layout(), *this)) {}

port::StartDialogLayout TForm1::Layout() {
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

void TForm1::ButtonOKClick() {
  // Compared as texts, not instants: a start stored in another form is
  // written back in the full form.
  const std::string text = DateToText(FWindow->GetDate()) + " " + TimeToText(FWindow->GetTime());
  if (Param->GetStart() != text) {
    Param->SetStart(text);
    Param->SetEndlessCounter(0);
  }
  FWindow->EndModal();
}

void TForm1::ButtonCancelClick() { FWindow->EndModal(); }

void TForm1::ButtonNowClick() {
  FWindow->SetDate(Today(FDesktop));
  FWindow->SetTime(TimeNow(FDesktop));
}

void TForm1::OkClicked() {
  // The line window may have closed under the dialog (a log-off); the
  // settings are gone then, but the dialog must still close.
  if (Form0 == nullptr || Form0->Closed()) {
    FWindow->EndModal();
    return;
  }
  Application->HandleEvent([this] { ButtonOKClick(); });
}

void TForm1::CancelClicked() {
  Application->HandleEvent([this] { ButtonCancelClick(); });
}

void TForm1::NowClicked() {
  Application->HandleEvent([this] { ButtonNowClick(); });
}
