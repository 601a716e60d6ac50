// The start date and time dialog, built from the layout the core passes: a
// date picker with a drop-down calendar, a time picker and the buttons OK,
// Cancel and Now. Escape does nothing; the close box is Cancel.
#pragma once

#include <QDialog>
#include <QPoint>
#include <optional>

#include "port/Desktop.h"

class QDateEdit;
class QTimeEdit;

namespace morvane {

class QtStartDialog final : public QDialog, public port::StartDialogWindow {
 public:
  // owner (the line, or null) keeps the dialog above it.
  QtStartDialog(const port::StartDialogLayout& layout, port::StartDialogEvents& events,
                QWidget* owner);

  void SetDate(const port::CalendarDate& date) override;
  [[nodiscard]] port::CalendarDate GetDate() const override;
  void SetTime(const port::TimeOfDay& time) override;
  [[nodiscard]] port::TimeOfDay GetTime() const override;
  void ShowModal() override;
  void EndModal() override;

  // Escape lands here; the dialog stays open.
  void reject() override;

 protected:
  // Centred the first time it is shown; afterwards where the user left it.
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  port::StartDialogEvents& events_;
  QDateEdit* datePicker_;
  QTimeEdit* timePicker_;
  std::optional<QPoint> lastPosition_;
};

}  // namespace morvane
