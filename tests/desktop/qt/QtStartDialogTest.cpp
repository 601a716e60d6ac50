/*
 * Checks the Qt start dialog against the core's layout (geometry, font, focus order, keys, date
 * and time round trips, and the place it reopens at), and checks the deferred wrapper that builds
 * the real dialog only when it is first shown. The fixture builds one QtStartDialog from
 * StartDialog::Layout() and a FakeStartEvents whose end callback calls EndModal, so each button
 * press is counted and then closes the modal loop. Modal tests hand ModalDriver a callback that
 * acts on the shown dialog and ends it, so ShowModal returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QWindow>
#include <functional>

#include "DeferredStartDialog.h"
#include "ModalDriver.h"
#include "QtStartDialog.h"
#include "line/StartDialog.h"

namespace morvane {

namespace {

// Like the core: every button ends the dialog.
struct FakeStartEvents : port::StartDialogEvents {
  // Left empty here and set by whoever builds the dialog, because the dialog needs these events
  // before it exists.
  std::function<void()> end;
  int ok = 0, cancel = 0, now = 0;
  // The comma operator counts the press first, then ends the dialog.
  void OkClicked() override { ++ok, end(); }
  void CancelClicked() override { ++cancel, end(); }
  void NowClicked() override { ++now, end(); }
};

class QtStartDialogTest : public ::testing::Test {
 protected:
  QtStartDialogTest() {
    // Set in the body because dialog, a later member, is built only after the initializers run,
    // and it must exist before the lambda can call it.
    events.end = [this] { dialog.EndModal(); };
  }

  // Matches on the exact caption text and returns nullptr when none matches, so callers guard the
  // result with ASSERT_TRUE or rely on the layout's captions.
  [[nodiscard]] QPushButton* Button(const std::string& caption) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
      if (b->text() == QString::fromStdString(caption)) return b;
    }
    return nullptr;
  }
  // The widget (or its inner editor) that has the focus inside the dialog.
  [[nodiscard]] bool HasFocus(QWidget* widget) const {
    QWidget* focus = dialog.focusWidget();
    // The ancestor check counts a spin box as focused when the line editor inside it holds the
    // focus.
    return focus == widget || widget->isAncestorOf(focus);
  }

  // Declaration order matters: dialog's initializer reads layout and events, and date and time are
  // looked up only after dialog has built its children.
  const port::StartDialogLayout layout = StartDialog::Layout();
  FakeStartEvents events;
  QtStartDialog dialog{layout, events, nullptr};
  QDateEdit* date = dialog.findChild<QDateEdit*>();
  QTimeEdit* time = dialog.findChild<QTimeEdit*>();
};

// Copies left, top, width and height as they are; for example {10, 20, 100, 30} gives a rectangle
// whose right edge is x 109.
QRect Rect(const port::Bounds& b) { return QRect(b.left, b.top, b.width, b.height); }

TEST_F(QtStartDialogTest, BuiltFromTheLayout) {
  EXPECT_EQ(dialog.windowTitle(), QString::fromStdString(layout.caption));
  EXPECT_EQ(dialog.minimumSize(), QSize(layout.clientWidth, layout.clientHeight));
  EXPECT_EQ(dialog.maximumSize(), QSize(layout.clientWidth, layout.clientHeight));
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  ASSERT_TRUE(date && time);
  EXPECT_TRUE(date->calendarPopup());
  // The pickers may grow into the gap between them, no further.
  const QRect datePlace = Rect(layout.datePicker), timePlace = Rect(layout.timePicker);
  EXPECT_EQ(date->geometry().topLeft(), datePlace.topLeft());
  EXPECT_EQ(date->height(), datePlace.height());
  EXPECT_GE(date->width(), datePlace.width());
  EXPECT_EQ(time->geometry().topRight(), timePlace.topRight());
  EXPECT_EQ(time->height(), timePlace.height());
  EXPECT_GE(time->width(), timePlace.width());
  EXPECT_LT(date->geometry().right(), time->geometry().left());
  QPushButton* ok = Button(layout.okCaption);
  QPushButton* cancel = Button(layout.cancelCaption);
  QPushButton* now = Button(layout.nowCaption);
  ASSERT_TRUE(ok && cancel && now);
  EXPECT_EQ(ok->geometry(), Rect(layout.okButton));
  EXPECT_EQ(cancel->geometry(), Rect(layout.cancelButton));
  EXPECT_EQ(now->geometry(), Rect(layout.nowButton));
  EXPECT_TRUE(ok->isDefault());

  QList<QWidget*> order;
  const QList<QWidget*> controls{date, time, ok, cancel, now};
  // Walks the focus chain from the date picker and keeps only the five controls, in the order they
  // come, until all five are collected; any other order fails the comparison below.
  for (QWidget* w = date; order.size() < controls.size(); w = w->nextInFocusChain()) {
    if (controls.contains(w)) order << w;
  }
  EXPECT_EQ(order, controls);
}

// With the dialog's 12-pixel font the pickers show their longest values
// whole, on a 96-dpi screen and, run again with QT_SCALE_FACTOR=2, on a
// 192-dpi one: as wide as Qt says the text and the buttons need.
TEST_F(QtStartDialogTest, PickersShowTheirValuesWhole) {
  // Without QT_SCALE_FACTOR the run is taken as a 96-dpi one, with scale 1.0.
  const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                           ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                           : 1.0;
  dialog.show();
  // Stops the test when the screen's ratio is not the expected one, because the width check below
  // would then test some other density.
  ASSERT_EQ(time->devicePixelRatioF(), scale) << "the screen the test means to run on";
  for (QAbstractSpinBox* picker :
       {static_cast<QAbstractSpinBox*>(date), static_cast<QAbstractSpinBox*>(time)}) {
    EXPECT_EQ(picker->font().pixelSize(), 12);
    EXPECT_GE(picker->width(), picker->minimumSizeHint().width())
        << picker->metaObject()->className() << " at " << 96 * scale << " dpi showing "
        << picker->text().toStdString();
  }
  dialog.hide();
}

TEST_F(QtStartDialogTest, PickersKeepWhatTheCoreSets) {
  struct Case {
    port::CalendarDate date;
    port::TimeOfDay time;
  };
  // The cases cover an ordinary date, the largest year with the last second of the day, and a leap
  // day with one second past midnight.
  const Case cases[] = {
      {{2006, 6, 4}, {1, 0, 0, 0}},
      {{9999, 12, 31}, {23, 59, 59, 0}},
      {{2000, 2, 29}, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    dialog.SetDate(c.date);
    dialog.SetTime(c.time);
    EXPECT_EQ(dialog.GetDate(), c.date) << c.date.year;
    EXPECT_EQ(dialog.GetTime(), c.time) << c.date.year;
  }
}

TEST_F(QtStartDialogTest, EnterPressesOkUnlessAnotherButtonHasTheFocus) {
  struct Case {
    const char* name;
    std::function<QWidget*()> focus;
    int ok, cancel, now;
  };
  const Case cases[] = {
      {"date picker", [&] { return date; }, 1, 0, 0},
      {"time picker", [&] { return time; }, 1, 0, 0},
      {"Cancel", [&] { return Button(layout.cancelCaption); }, 0, 1, 0},
      {"Now", [&] { return Button(layout.nowCaption); }, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // The events object outlives each case, so the counters are reset before each run.
    events.ok = events.cancel = events.now = 0;
    ModalDriver press([&](QWidget&) {
      QWidget* target = c.focus();
      target->setFocus();
      // The key goes to the focus widget rather than the target, because focusing a picker puts
      // the focus on its inner editor.
      QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    });
    dialog.ShowModal();
    EXPECT_EQ(events.ok, c.ok) << c.name;
    EXPECT_EQ(events.cancel, c.cancel) << c.name;
    EXPECT_EQ(events.now, c.now) << c.name;
  }
}

TEST_F(QtStartDialogTest, EscapeStaysAndTheCloseBoxCancels) {
  bool openAfterEscape = false;
  ModalDriver driver([&](QWidget&) {
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
    // Visibility is read right after Escape and before close, which is what sends the cancel.
    openAfterEscape = dialog.isVisible();
    dialog.close();
  });
  dialog.ShowModal();
  EXPECT_TRUE(openAfterEscape);
  EXPECT_EQ(events.cancel, 1);
  EXPECT_EQ(events.ok, 0);
  EXPECT_FALSE(dialog.isVisible());
}

// The desktop's dialog is built when first shown; until then it keeps what
// the core sets, and afterwards gives what the user picked.
TEST(DeferredStartDialogTest, BuiltWhenFirstShownWithWhatTheCoreSet) {
  FakeStartEvents events;
  DeferredStartDialog dialog(StartDialog::Layout(), events, nullptr);
  // Set here rather than in a fixture, because this dialog must exist before the callback can name
  // it.
  events.end = [&] { dialog.EndModal(); };
  const port::CalendarDate date{2006, 6, 4};
  const port::TimeOfDay time{1, 2, 3, 0};
  dialog.SetDate(date);
  dialog.SetTime(time);
  const auto builtPickers = [] {
    int count = 0;
    // Counting date editors across all widgets tells whether the real dialog has been built yet.
    for (QWidget* w : QApplication::allWidgets()) count += qobject_cast<QDateEdit*>(w) != nullptr;
    return count;
  };
  EXPECT_EQ(builtPickers(), 0);
  EXPECT_EQ(dialog.GetDate(), date);
  EXPECT_EQ(dialog.GetTime(), time);

  QDate shownDate;
  QTime shownTime;
  ModalDriver pick([&](QWidget& shown) {
    auto* datePicker = shown.findChild<QDateEdit*>();
    auto* timePicker = shown.findChild<QTimeEdit*>();
    shownDate = datePicker->date();
    shownTime = timePicker->time();
    // Only the date changes, so after Ok GetDate gives the picked date and GetTime still gives
    // what the core set.
    datePicker->setDate(QDate(2030, 1, 2));
    events.OkClicked();
  });
  dialog.ShowModal();
  ASSERT_TRUE(pick.Acted());
  EXPECT_EQ(shownDate, QDate(2006, 6, 4));
  EXPECT_EQ(shownTime, QTime(1, 2, 3));
  EXPECT_EQ(builtPickers(), 1);
  EXPECT_EQ(dialog.GetDate(), (port::CalendarDate{2030, 1, 2}));
  EXPECT_EQ(dialog.GetTime(), time);
}

TEST_F(QtStartDialogTest, OpensWithTheDatePickerFocusedWhereItWasLeft) {
  bool dateFocused = false;
  ModalDriver moveAway([&](QWidget&) {
    dateFocused = HasFocus(date);
    // The move goes through the window handle, and qWaitFor waits because the geometry follows it
    // only once the platform reports the move.
    dialog.windowHandle()->setPosition(37, 41);  // as the window manager moves it
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.geometry().topLeft() == QPoint(37, 41); }));
    Button(layout.cancelCaption)->click();
  });
  dialog.ShowModal();
  EXPECT_TRUE(dateFocused);

  QPoint reopenedAt;
  ModalDriver look([&](QWidget&) {
    reopenedAt = dialog.geometry().topLeft();
    Button(layout.okCaption)->click();
  });
  dialog.ShowModal();
  EXPECT_EQ(reopenedAt, QPoint(37, 41));
}

}  // namespace

}  // namespace morvane
