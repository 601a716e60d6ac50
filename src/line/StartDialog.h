// The start date and time dialog: a date picker and a time picker filled from
// the start; OK stores them as the new start, Cancel leaves it, Now fills the
// pickers with the current date and time. Created hidden at start-up and kept,
// so the pickers and the dialog's place live on between showings. Owned by
// the line timer.
#pragma once

#include <memory>

#include "line/ErrorHandler.h"
#include "line/LineState.h"
#include "line/PeriodModel.h"
#include "port/Desktop.h"
#include "time/LocalClock.h"

namespace morvane {

class StartDialog : public port::StartDialogEvents {
 public:
  // clock: the line's, whose zone offset it shares.
  StartDialog(port::Desktop& desktop, LocalClock& clock, ErrorHandler& errors,
              const LineState& state, PeriodModel& model);
  StartDialog(const StartDialog&) = delete;
  StartDialog& operator=(const StartDialog&) = delete;

  [[nodiscard]] static port::StartDialogLayout Layout();
  [[nodiscard]] port::StartDialogWindow& Window() { return *window_; }
  void ShowModal() { window_->ShowModal(); }

  void OnOk();
  void OnCancel();
  void OnNow();

 private:
  void OkClicked() override;
  void CancelClicked() override;
  void NowClicked() override;

  LocalClock& clock_;
  ErrorHandler& errors_;
  const LineState& state_;
  PeriodModel& model_;
  std::unique_ptr<port::StartDialogWindow> window_;
};

}  // namespace morvane
