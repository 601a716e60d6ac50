// The start dialog, made when it is first shown. Its date and time pickers
// load the whole font database, which would cost the program most of its
// start; until then the picked date and time are kept here.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "port/Desktop.h"

namespace morvane {

class QtStartDialog;

class DeferredStartDialog final : public port::StartDialogWindow {
 public:
  DeferredStartDialog(const port::StartDialogLayout& layout, port::StartDialogEvents& events,
                      QWidget* owner);
  ~DeferredStartDialog() override;
  DeferredStartDialog(const DeferredStartDialog&) = delete;
  DeferredStartDialog& operator=(const DeferredStartDialog&) = delete;

  void SetDate(const port::CalendarDate& date) override;
  [[nodiscard]] port::CalendarDate GetDate() const override;
  void SetTime(const port::TimeOfDay& time) override;
  [[nodiscard]] port::TimeOfDay GetTime() const override;
  void ShowModal() override;
  void EndModal() override;

 private:
  const port::StartDialogLayout layout_;
  port::StartDialogEvents& events_;
  QPointer<QWidget> owner_;
  std::unique_ptr<QtStartDialog> dialog_;
  port::CalendarDate date_{};
  port::TimeOfDay time_{};
};

}  // namespace morvane
