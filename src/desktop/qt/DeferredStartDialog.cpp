/*
 * Stands in for the start dialog until the first ShowModal. Date and time set before then wait in
 * date_ and time_, and the Qt dialog made at that call takes them before it shows. After that,
 * every call goes to the dialog.
 */
#include "DeferredStartDialog.h"

#include "QtStartDialog.h"

namespace morvane {

DeferredStartDialog::DeferredStartDialog(const port::StartDialogLayout& layout,
                                         port::StartDialogEvents& events, QWidget* owner)
    : layout_(layout), events_(events), owner_(owner) {}

DeferredStartDialog::~DeferredStartDialog() = default;

void DeferredStartDialog::SetDate(const port::CalendarDate& date) {
  if (dialog_) {
    dialog_->SetDate(date);
  } else {
    date_ = date;
  }
}

port::CalendarDate DeferredStartDialog::GetDate() const {
  return dialog_ ? dialog_->GetDate() : date_;
}

void DeferredStartDialog::SetTime(const port::TimeOfDay& time) {
  if (dialog_) {
    dialog_->SetTime(time);
  } else {
    time_ = time;
  }
}

port::TimeOfDay DeferredStartDialog::GetTime() const {
  return dialog_ ? dialog_->GetTime() : time_;
}

void DeferredStartDialog::ShowModal() {
  if (!dialog_) {
    // owner_ is a QPointer, so an owner deleted in the meantime gives a null parent instead of a
    // dangling one.
    dialog_ = std::make_unique<QtStartDialog>(layout_, events_, owner_.data());
    dialog_->SetDate(date_);
    dialog_->SetTime(time_);
  }
  dialog_->ShowModal();
}

void DeferredStartDialog::EndModal() {
  // Before the first show there is no dialog to end, so this does nothing.
  if (dialog_) dialog_->EndModal();
}

}  // namespace morvane
