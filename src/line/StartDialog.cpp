#include "line/StartDialog.h"

#include "text/Texts.h"
#include "time/MSecs.h"

namespace morvane {

StartDialog::StartDialog(port::Desktop& desktop, LocalClock& clock, ErrorHandler& errors,
                         const LineState& state, PeriodModel& model)
    : clock_(clock),
      errors_(errors),
      state_(state),
      model_(model),
      window_(desktop.CreateStartDialog(Layout(), *this)) {}

port::StartDialogLayout StartDialog::Layout() {
  port::StartDialogLayout layout;
  layout.caption = texts::box::StartDialogCaption;
  layout.clientWidth = 216;
  layout.clientHeight = 88;
  layout.datePicker = {16, 16, 96, 20};
  layout.timePicker = {128, 16, 72, 20};
  layout.okButton = {80, 48, 52, 24};
  layout.cancelButton = {144, 48, 52, 24};
  layout.nowButton = {16, 48, 52, 24};
  layout.okCaption = texts::box::StartDialogOk;
  layout.cancelCaption = texts::box::StartDialogCancel;
  layout.nowCaption = texts::box::StartDialogNow;
  return layout;
}

void StartDialog::OnOk() {
  // Compared as texts, not instants: a start stored in another form is
  // written back in the full form.
  const std::string text = DateToText(window_->GetDate()) + " " + TimeToText(window_->GetTime());
  if (model_.Values().start != text) {
    model_.SetStart(text);
    model_.ResetCount();
  }
  window_->EndModal();
}

void StartDialog::OnCancel() { window_->EndModal(); }

void StartDialog::OnNow() {
  window_->SetDate(clock_.Today());
  window_->SetTime(clock_.TimeNow());
}

void StartDialog::OkClicked() {
  // The line window may have closed under the dialog (a log-off); the
  // settings are gone then, but the dialog must still close.
  if (state_.closed) {
    window_->EndModal();
    return;
  }
  errors_.Run([this] { OnOk(); });
}

void StartDialog::CancelClicked() {
  errors_.Run([this] { OnCancel(); });
}

void StartDialog::NowClicked() {
  errors_.Run([this] { OnNow(); });
}

}  // namespace morvane
