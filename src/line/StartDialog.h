// The start date and time dialog: a date picker and a time picker filled from
// the start; OK stores them as the new start, Cancel leaves it, Now fills the
// pickers with the current date and time. Created hidden at start-up and kept,
// so the pickers and the dialog's place live on between showings.
#pragma once

#include <memory>

#include "platform/Desktop.h"

class StartDialog : public port::StartDialogEvents {
 public:
  explicit StartDialog(port::Desktop& desktop);
  StartDialog(const StartDialog&) = delete;
  StartDialog& operator=(const StartDialog&) = delete;

  void DoCreate() {}

  [[nodiscard]] static port::StartDialogLayout Layout();
  [[nodiscard]] port::StartDialogWindow& Window() { return *FWindow; }
  void ShowModal() { FWindow->ShowModal(); }

  void ButtonOKClick();
  void ButtonCancelClick();
  void ButtonNowClick();

 private:
  void OkClicked() override;
  void CancelClicked() override;
  void NowClicked() override;

  port::Desktop& FDesktop;
  std::unique_ptr<port::StartDialogWindow> FWindow;
};

// The start date and time dialog.
extern StartDialog* Form1;
