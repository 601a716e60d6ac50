/*
 * Tests the desktop's modal boxes from inside their own loops. Each case arms a ModalDriver before
 * the blocking call. The driver's action runs once the box is visible, reads or edits it, and then
 * ends it. The call's return value and the fields the action captured are checked after the loop
 * returns. One QtDesktop from the fixture serves every case, and a new driver is made for each
 * case so that its one-shot action meets that case's box.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <functional>

#include "FakeLineEvents.h"
#include "ModalDriver.h"
#include "QtDesktop.h"
#include "line/StartDialog.h"

namespace morvane {

namespace {

// Returns the first QLineEdit among the dialog's children, so it depends on the input box holding
// one.
QLineEdit& Edit(QWidget& dialog) { return *dialog.findChild<QLineEdit*>(); }

class ModalBoxesTest : public ::testing::Test {
 protected:
  QtDesktop desktop;
};

// Types "7" and then leaves in three ways other than accepting, so getting back "3600" shows that
// the edited text is dropped. Acted() confirms that the box opened and the action ran.
TEST_F(ModalBoxesTest, InputBoxGivesTheDefaultUnlessConfirmed) {
  struct Case {
    const char* name;
    std::function<void(QWidget&)> leave;
  };
  const Case cases[] = {
      {"Cancel", [](QWidget& d) { static_cast<QDialog&>(d).reject(); }},
      {"Escape", [](QWidget& d) { QTest::keyClick(&Edit(d), Qt::Key_Escape); }},
      {"close box", [](QWidget& d) { d.close(); }},
  };
  for (const Case& c : cases) {
    // Built inside the loop, so each case gets its own timer, and the previous case's timer dies
    // at the end of its iteration.
    ModalDriver driver([&](QWidget& dialog) {
      Edit(dialog).setText(QStringLiteral("7"));
      c.leave(dialog);
    });
    EXPECT_EQ(desktop.InputBox("t", "p", "3600"), "3600") << c.name;
    EXPECT_TRUE(driver.Acted()) << c.name;
  }
}

// The prompt's CR LF reaches the label as a single LF. Typing "90" over the selected default gives
// "90" rather than "360090".
TEST_F(ModalBoxesTest, InputBoxOffersTheDefaultSelected) {
  QString title, prompt;
  Qt::TextFormat promptFormat = Qt::AutoText;
  ModalDriver driver([&](QWidget& dialog) {
    title = dialog.windowTitle();
    prompt = dialog.findChild<QLabel*>()->text();
    promptFormat = dialog.findChild<QLabel*>()->textFormat();
    QTest::keyClicks(&Edit(dialog), QStringLiteral("90"));  // replaces the selection
    QTest::keyClick(&Edit(dialog), Qt::Key_Return);
  });
  EXPECT_EQ(desktop.InputBox("タイマー設定 1時間", "秒単位で\r\n（63年まで）", "3600"), "90");
  EXPECT_EQ(title, QStringLiteral("タイマー設定 1時間"));
  EXPECT_EQ(prompt, QStringLiteral("秒単位で\n（63年まで）"));
  EXPECT_EQ(promptFormat, Qt::PlainText) << "a prompt is never read as markup";
}

// Of the 300 nines typed, 255 are kept; the edit refuses the remaining 45.
TEST_F(ModalBoxesTest, InputBoxTakesAtMost255Characters) {
  ModalDriver driver([&](QWidget& dialog) {
    QTest::keyClicks(&Edit(dialog), QString(300, QLatin1Char('9')));
    static_cast<QDialog&>(dialog).accept();
  });
  EXPECT_EQ(desktop.InputBox("t", "", "1"), std::string(255, '9'));
}

// The stored text is 300 characters, above the 255 limit, yet accepting it untouched returns all
// 300. Typing at the end adds nothing. Deleting 100 leaves 200, and only 55 of the 100 typed x's
// fit (200 + 55 = 255). Deleting 2 leaves 298, still over the limit, so "xyz" is refused.
TEST_F(ModalBoxesTest, InputBoxKeepsALongerStoredTextWholeButTypingStopsAt255) {
  const std::string stored(300, 'm');
  // Moves to the end, then removes the last count characters one Backspace at a time.
  const auto shorten = [](QWidget& edit, int count) {
    QTest::keyClick(&edit, Qt::Key_End);
    for (int i = 0; i < count; ++i) QTest::keyClick(&edit, Qt::Key_Backspace);
  };
  struct Case {
    const char* name;
    std::function<void(QWidget&)> edit;
    std::string answer;
  };
  const Case cases[] = {
      {"left as stored", [](QWidget&) {}, stored},
      {"typed onto",
       [](QWidget& edit) {
         QTest::keyClick(&edit, Qt::Key_End);
         QTest::keyClicks(&edit, QStringLiteral("xyz"));
       },
       stored},
      {"shortened, then typed onto",
       [&](QWidget& edit) {
         shorten(edit, 100);
         QTest::keyClicks(&edit, QString(100, QLatin1Char('x')));
       },
       std::string(200, 'm') + std::string(55, 'x')},
      {"shortened a little, then typed onto",
       [&](QWidget& edit) {
         shorten(edit, 2);
         QTest::keyClicks(&edit, QStringLiteral("xyz"));
       },
       std::string(298, 'm')},
  };
  for (const Case& c : cases) {
    ModalDriver driver([&](QWidget& dialog) {
      c.edit(Edit(dialog));
      static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(desktop.InputBox("終了時メッセージ", "", stored), c.answer) << c.name;
  }
}

// The message and error boxes go through the same checks and differ only in icon. The text's CR LF
// pairs must arrive as LF, and its tags must stay literal under PlainText. Each box must have
// exactly one button.
TEST_F(ModalBoxesTest, MessageBoxesShowTitleTextAndOneButton) {
  const std::string text = "\"Morvane.exe\"  version 2.0\r\n\r\n<b>x</b>";
  struct Case {
    const char* name;
    std::function<void()> show;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {"message", [&] { desktop.ShowMessage("Morvane", text); }, QMessageBox::NoIcon},
      {"error", [&] { desktop.ShowError("Morvane", text); }, QMessageBox::Critical},
  };
  for (const Case& c : cases) {
    QMessageBox::Icon icon{};
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    qsizetype buttons = 0;
    ModalDriver driver([&](QWidget& widget) {
      auto& box = static_cast<QMessageBox&>(widget);
      icon = box.icon();
      title = box.windowTitle();
      text = box.text();  // the raw text, whatever the format
      format = box.textFormat();
      buttons = box.buttons().size();
      // Return presses the box's only button, which ends its loop.
      QTest::keyClick(&box, Qt::Key_Return);
    });
    c.show();
    EXPECT_EQ(icon, c.icon) << c.name;
    EXPECT_EQ(title, QStringLiteral("Morvane")) << c.name;
    EXPECT_EQ(text, QStringLiteral("\"Morvane.exe\"  version 2.0\n\n<b>x</b>")) << c.name;
    EXPECT_EQ(format, Qt::PlainText) << c.name << ": \"<b>x</b>\" would show as bold x";
    EXPECT_EQ(buttons, 1) << c.name;
  }
}

// Colours go in and out as 0x00BBGGRR. 0x00FF8040 opens as red 0x40, green 0x80, blue 0xFF, and
// choosing (0x11, 0x22, 0x33) comes back as 0x00332211.
TEST_F(ModalBoxesTest, ColourChooserOpensWithTheColourAndGivesTheChoice) {
  QColor offered;
  ModalDriver choose([&](QWidget& widget) {
    auto& dialog = static_cast<QColorDialog&>(widget);
    offered = dialog.currentColor();
    dialog.setCurrentColor(QColor(0x11, 0x22, 0x33));
    dialog.accept();
  });
  EXPECT_EQ(desktop.ChooseColor(0x00FF8040), std::optional<uint32_t>(0x00332211));
  EXPECT_EQ(offered, QColor(0x40, 0x80, 0xFF));

  // The first driver stopped its timer after acting, so only this one answers the second dialog;
  // rejecting it yields nullopt.
  ModalDriver cancel([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
  EXPECT_EQ(desktop.ChooseColor(255), std::nullopt);
}

// Every kind of box must name the line's QWindow as its transient parent and carry the
// stays-on-top hint.
TEST_F(ModalBoxesTest, BoxesBelongToTheLineAndStayAboveIt) {
  FakeLineEvents events;
  const auto line = desktop.CreateLineWindow(events, "Morvane");
  // A reference dynamic_cast throws std::bad_cast if the line is not a QWidget.
  QWindow* lineWindow = dynamic_cast<QWidget&>(*line).windowHandle();
  const std::pair<const char*, std::function<void()>> boxes[] = {
      {"message", [&] { desktop.ShowMessage("t", "m"); }},
      {"error", [&] { desktop.ShowError("t", "e"); }},
      {"input", [&] { static_cast<void>(desktop.InputBox("t", "p", "1")); }},
      {"colour", [&] { static_cast<void>(desktop.ChooseColor(255)); }},
  };
  for (const auto& [name, open] : boxes) {
    QWindow* owner = nullptr;
    bool onTop = false;
    ModalDriver driver([&](QWidget& box) {
      owner = box.windowHandle()->transientParent();
      onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      box.close();
    });
    open();
    EXPECT_TRUE(driver.Acted()) << name;
    EXPECT_EQ(owner, lineWindow) << name;
    EXPECT_TRUE(onTop) << name;
  }
}

// Whatever the line's place, every box opens in the middle of the work
// area of the line's screen, not over the line, and wholly inside it.
TEST_F(ModalBoxesTest, BoxesOpenCentredInTheWorkAreaOfTheLinesScreen) {
  // Any button ends the start dialog's modal loop. The dialog pointer is filled in after creation,
  // because the dialog is made with these events.
  struct ClosingStartEvents : port::StartDialogEvents {
    port::StartDialogWindow* dialog = nullptr;
    void OkClicked() override { dialog->EndModal(); }
    void CancelClicked() override { dialog->EndModal(); }
    void NowClicked() override { dialog->EndModal(); }
  };
  FakeLineEvents events;
  const auto line = desktop.CreateLineWindow(events, "Morvane");
  // The line's screen is taken to be the primary one, whose work area is the target every frame is
  // measured against.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ClosingStartEvents startEvents;
  const auto startDialog = desktop.CreateStartDialog(StartDialog::Layout(), startEvents);
  startEvents.dialog = startDialog.get();

  // Each place puts the line against an edge or a corner of the work area, so a box placed over
  // the line would be far from the centre.
  const std::pair<const char*, port::Bounds> places[] = {
      {"along the top (Top=0)", {area.left(), area.top(), area.width(), 1}},
      {"along the bottom edge", {area.left(), area.bottom() - 2, area.width(), 3}},
      {"vertical, at the left", {area.left(), area.top(), 1, area.height()}},
      {"short, in a corner", {area.right() - 9, area.bottom(), 10, 1}},
  };
  const std::pair<const char*, std::function<void()>> boxes[] = {
      {"message", [&] { desktop.ShowMessage("t", "m"); }},
      {"error", [&] { desktop.ShowError("t", "e"); }},
      {"input", [&] { static_cast<void>(desktop.InputBox("タイマー設定 1時間", "p", "1")); }},
      {"colour", [&] { static_cast<void>(desktop.ChooseColor(255)); }},
      {"start dialog", [&] { startDialog->ShowModal(); }},
  };
  // The line is moved and shown again before every round of boxes.
  for (const auto& [place, bounds] : places) {
    line->SetBounds(bounds);
    line->Show();
    for (const auto& [name, open] : boxes) {
      QRect frame;
      ModalDriver driver([&](QWidget& box) {
        frame = box.frameGeometry();
        box.close();
      });
      open();
      // ASSERT ends the test if a box never opened, since the empty frame would be meaningless.
      ASSERT_TRUE(driver.Acted()) << name;
      // A tolerance of 1 allows integer rounding when an odd width or height is centred.
      EXPECT_LE((frame.center() - area.center()).manhattanLength(), 1)
          << name << ", line " << place << ": frame at " << frame.x() << "," << frame.y() << " "
          << frame.width() << "x" << frame.height();
      EXPECT_TRUE(area.contains(frame)) << name << ", line " << place;
    }
  }
}

}  // namespace

}  // namespace morvane
