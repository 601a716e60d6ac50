#include "QtStartDialog.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <algorithm>

#include "ModalBoxes.h"

namespace morvane {

namespace {

QRect Rect(const port::Bounds& b) { return QRect(b.left, b.top, b.width, b.height); }

QPushButton* AddButton(QDialog* dialog, const std::string& caption, const port::Bounds& place) {
  auto* button = new QPushButton(QString::fromStdString(caption), dialog);
  button->setGeometry(Rect(place));
  return button;
}

}  // namespace

QtStartDialog::QtStartDialog(const port::StartDialogLayout& layout, port::StartDialogEvents& events,
                             QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      events_(events),
      datePicker_(nullptr),
      timePicker_(nullptr) {
  KeepAboveOwner(*this, owner);
  setWindowTitle(QString::fromStdString(layout.caption));
  setFixedSize(layout.clientWidth, layout.clientHeight);
  // The places are pixels made for a 12-pixel font.
  QFont small = font();
  small.setPixelSize(12);
  setFont(small);

  auto* bevel = new QFrame(this);
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  bevel->setGeometry(rect());

  datePicker_ = new QDateEdit(this);
  datePicker_->setCalendarPopup(true);
  datePicker_->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  datePicker_->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
  datePicker_->setGeometry(Rect(layout.datePicker));

  timePicker_ = new QTimeEdit(this);
  timePicker_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  timePicker_->setGeometry(Rect(layout.timePicker));

  // The layout's widths suit the Windows font and picker. Here the pickers
  // take the width the font and the style's buttons need, from the gap
  // between them, so the outer edges stay where the layout has them.
  const auto widthNeeded = [](const QAbstractSpinBox* picker) {
    return std::max(picker->width(), picker->minimumSizeHint().width());
  };
  datePicker_->resize(widthNeeded(datePicker_), datePicker_->height());
  const int timeRight = timePicker_->geometry().right();
  timePicker_->resize(widthNeeded(timePicker_), timePicker_->height());
  timePicker_->move(timeRight + 1 - timePicker_->width(), timePicker_->y());

  QPushButton* ok = AddButton(this, layout.okCaption, layout.okButton);
  QPushButton* cancel = AddButton(this, layout.cancelCaption, layout.cancelButton);
  QPushButton* now = AddButton(this, layout.nowCaption, layout.nowButton);
  // Enter presses OK unless another button has the focus.
  ok->setDefault(true);

  setTabOrder(datePicker_, timePicker_);
  setTabOrder(timePicker_, ok);
  setTabOrder(ok, cancel);
  setTabOrder(cancel, now);

  connect(ok, &QPushButton::clicked, this, [this] { events_.OkClicked(); });
  connect(cancel, &QPushButton::clicked, this, [this] { events_.CancelClicked(); });
  connect(now, &QPushButton::clicked, this, [this] { events_.NowClicked(); });
}

void QtStartDialog::SetDate(const port::CalendarDate& date) {
  datePicker_->setDate(QDate(date.year, date.month, date.day));
}

port::CalendarDate QtStartDialog::GetDate() const {
  const QDate d = datePicker_->date();
  return {d.year(), d.month(), d.day()};
}

void QtStartDialog::SetTime(const port::TimeOfDay& time) {
  timePicker_->setTime(QTime(time.hour, time.minute, time.second, time.millisecond));
}

port::TimeOfDay QtStartDialog::GetTime() const {
  const QTime t = timePicker_->time();
  return {t.hour(), t.minute(), t.second(), t.msec()};
}

void QtStartDialog::ShowModal() {
  // Where the user left it, once it has been shown; see showEvent.
  if (lastPosition_) move(*lastPosition_);
  datePicker_->setFocus();
  exec();
  lastPosition_ = pos();
}

void QtStartDialog::EndModal() { done(QDialog::Accepted); }

void QtStartDialog::reject() {}

void QtStartDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!lastPosition_) CentreOnOwnersScreen(*this);
}

void QtStartDialog::closeEvent(QCloseEvent* event) {
  event->ignore();  // the core ends the dialog through EndModal
  events_.CancelClicked();
}

}  // namespace morvane
