/*
 * Tests the Qt line window through a fixture that makes a new window for each test. FakeLineEvents
 * records everything the window reports, and closedCalls counts the closed callback. ShowActive
 * sets bounds, shows the window and waits for activation, which is the state most tests need
 * before sending keys or mouse events. The file also registers the window with the shared
 * LineWindowContract suite through an adapter. Its own cases cover menus, shortcuts, dragging,
 * closing, the session end, tooltips, click-through and the tray icon. Popup menus are caught with
 * a ModalDriver using ActivePopup.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QSessionManager>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "FakeLineEvents.h"
#include "LineWindowContract.h"
#include "ModalDriver.h"
#include "QtLineWindow.h"
#include "QtTrayIcon.h"

namespace morvane {

namespace {

class QtLineWindowTest : public ::testing::Test {
 protected:
  // A visible line, active, as after the program's first showing.
  void ShowActive(const port::Bounds& bounds = {20, 30, 200, 5}) {
    window.SetBounds(bounds);
    window.Show();
    // A fatal ASSERT in a helper only returns from the helper, so the test body goes on even if
    // activation never came.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  [[nodiscard]] QList<QAction*> Actions() const { return window.actions(); }

  FakeLineEvents events;
  int closedCalls = 0;
  // Declared after events and closedCalls, so both exist when the window is built and still exist
  // when it is destroyed, since members are destroyed in reverse order.
  QtLineWindow window{events, "Morvane", [this] { ++closedCalls; }};
};

// The line as the program makes it, for the port's own cases.
class QtLineUnderTest final : public LineWindowUnderTest {
 public:
  // The closed callback does nothing here; the contract cases do not count it.
  explicit QtLineUnderTest(port::LineWindowEvents& events) : window_(events, "Morvane", [] {}) {}

  port::LineWindow& Window() override { return window_; }
  bool ShowFocused() override {
    window_.Show();
    return QTest::qWaitForWindowActive(&window_);
  }
  bool Shown() override { return window_.isVisible(); }
  bool Focused() override { return window_.isActiveWindow(); }

 private:
  QtLineWindow window_;
};

// Factory handed to the contract suite, which makes a new adapter over its own events for each
// case.
std::unique_ptr<LineWindowUnderTest> NewQtLine(port::LineWindowEvents& events) {
  return std::make_unique<QtLineUnderTest>(events);
}

INSTANTIATE_TEST_SUITE_P(Qt, LineWindowContract,
                         ::testing::Values(LineWindowAdapter{"QtLineWindow", &NewQtLine}));

// Offscreen, GetBounds takes only the position from Qt: the size must reach
// the widget as well, also after a line without an area.
TEST_F(QtLineWindowTest, TheWidgetTakesTheBoundsAfterALineWithoutArea) {
  ShowActive();
  // A height of 0 leaves a line without area in between.
  window.SetBounds({5, 6, 700, 0});
  window.SetBounds({3, 4, 5, 6});
  EXPECT_EQ(window.geometry(), QRect(3, 4, 5, 6));
}

// SetColor takes 0x00BBGGRR, so 0x00123456 paints red 0x56, green 0x34, blue 0x12. Each colour is
// sampled at (4, 2), inside the 8x4 window.
TEST_F(QtLineWindowTest, FilledWithTheColour) {
  struct Case {
    uint32_t bgr;
    QColor rgb;
  };
  const Case cases[] = {
      {0x000000FF, QColor(255, 0, 0)},
      {0x00FF0000, QColor(0, 0, 255)},
      {0x00123456, QColor(0x56, 0x34, 0x12)},
  };
  ShowActive({0, 0, 8, 4});
  for (const Case& c : cases) {
    window.SetColor(c.bgr);
    EXPECT_EQ(window.grab().toImage().pixelColor(4, 2), c.rgb) << std::hex << c.bgr;
  }
}

TEST_F(QtLineWindowTest, ActionsCarryCaptionAndCtrlShortcut) {
  // As a platform theme sets it that keeps shortcuts out of context menus.
  QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, true);
  const auto restore = qScopeGuard(
      [] { QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, false); });
  // AddAction returns the new entry's index, 0 and then 1.
  EXPECT_EQ(window.Menu().AddAction({"タイマー再設定(&T)", 'T'}), 0);
  EXPECT_EQ(window.Menu().AddAction({"60分エンドレスタイマー(&6)", '6'}), 1);
  const QList<QAction*> actions = Actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("タイマー再設定(&T)"));
  // The shortcut is Ctrl plus the given key. PortableText makes "Ctrl+T" independent of the
  // platform's own key names.
  EXPECT_EQ(actions[0]->shortcut().toString(QKeySequence::PortableText), QStringLiteral("Ctrl+T"));
  EXPECT_EQ(actions[1]->shortcut().toString(QKeySequence::PortableText), QStringLiteral("Ctrl+6"));
  for (const QAction* action : actions) {
    EXPECT_TRUE(action->isShortcutVisibleInContextMenu())
        << action->text().toStdString() << ": whatever the platform theme says";
  }

  // The caption changes on the same QAction, so the list taken earlier sees it.
  window.Menu().SetActionCaption(0, "タイマー設定 1時間(&T)");
  EXPECT_EQ(actions[0]->text(), QStringLiteral("タイマー設定 1時間(&T)"));
}

// Ctrl+S and Ctrl+6 run actions 0 and 1. Ctrl+6 from the keypad and plain S run nothing, so
// triggered is exactly {0, 1}.
TEST_F(QtLineWindowTest, ShortcutsRunCommandsButNotFromTheKeypad) {
  window.Menu().AddAction({"S", 'S'});
  window.Menu().AddAction({"6", '6'});
  ShowActive();
  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_6, Qt::ControlModifier | Qt::KeypadModifier);
  QTest::keyClick(&window, Qt::Key_6, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_S);
  EXPECT_EQ(events.triggered, (std::vector<int>{0, 1}));
}

// Each case adds a new checkable action and triggers it directly, where Qt alone would toggle it.
// The state afterwards must be whatever the core set in onTrigger, or the state before if the core
// set nothing.
TEST_F(QtLineWindowTest, CheckMarksFollowTheCoreOnly) {
  struct Case {
    const char* name;
    bool before;
    std::optional<bool> coreSets;
    bool after;
  };
  const Case cases[] = {
      {"checked, left alone", true, std::nullopt, true},
      {"unchecked, left alone", false, std::nullopt, false},
      {"checked, cleared by the core", true, false, false},
      {"unchecked, set by the core", false, true, true},
  };
  for (const Case& c : cases) {
    const int index = window.Menu().AddAction({c.name, 'E'});
    window.Menu().SetActionChecked(index, c.before);
    // Captures the loop's c by reference, which stays valid only for this iteration's trigger.
    events.onTrigger = [&](int i) {
      if (c.coreSets) window.Menu().SetActionChecked(i, *c.coreSets);
    };
    QAction* action = Actions().at(index);
    action->trigger();
    EXPECT_EQ(events.triggered.back(), index) << c.name;
    EXPECT_EQ(action->isChecked(), c.after) << c.name;
  }
}

TEST_F(QtLineWindowTest, MenuHoldsTheEntriesInOrder) {
  for (const char* caption : {"a", "b", "c"}) window.Menu().AddAction({caption, 'A'});
  // Indices pick actions and nullopt is a separator, so {0, -, 2, -, 1} lists a, -, c, -, b.
  window.Menu().SetPopupMenu({0, std::nullopt, 2, std::nullopt, 1});
  const auto* menu = window.findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  QStringList shown;
  for (const QAction* action : menu->actions()) {
    shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  EXPECT_EQ(shown, (QStringList{"a", "-", "c", "-", "b"}));
}

// The count taken when the menu appears is 1, so the right press was reported before the menu
// opened.
TEST_F(QtLineWindowTest, RightPressIsReportedThenOpensTheMenu) {
  window.Menu().AddAction({"x", 'X'});
  window.Menu().SetPopupMenu({0});
  ShowActive();
  std::size_t pressesWhenOpen = 0;
  ModalDriver closeMenu(ActivePopup, [&](QWidget& menu) {
    pressesWhenOpen = events.presses.size();
    menu.close();
  });
  QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(10, 2));
  EXPECT_TRUE(closeMenu.Acted());
  EXPECT_EQ(pressesWhenOpen, 1u);
  EXPECT_EQ(events.presses, (std::vector<port::MouseButton>{port::MouseButton::Right}));
}

TEST_F(QtLineWindowTest, MenuKeyAndShiftF10OpenTheMenuWithoutAPress) {
  window.Menu().AddAction({"x", 'X'});
  window.Menu().SetPopupMenu({0});
  ShowActive();
  const std::pair<const char*, std::function<void()>> keys[] = {
      {"Menu key",
       [&] {
         QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
         QCoreApplication::sendEvent(&window, &menuKey);
       }},
      {"Shift+F10", [&] { QTest::keyClick(&window, Qt::Key_F10, Qt::ShiftModifier); }},
  };
  // A new driver for each key, since each one acts once; every key must open the menu.
  for (const auto& [name, press] : keys) {
    ModalDriver closeMenu(ActivePopup, [](QWidget& menu) { menu.close(); });
    press();
    EXPECT_TRUE(closeMenu.Acted()) << name;
  }
  // Plain F10 has no Shift. The checks show that none of the three keys reported a press or ran an
  // action.
  QTest::keyClick(&window, Qt::Key_F10);
  EXPECT_TRUE(events.presses.empty());
  EXPECT_TRUE(events.triggered.empty());
}

// The 20 ms wait gives the 5 ms poll time to see any popup; none opens, yet both presses are
// reported in order.
TEST_F(QtLineWindowTest, OtherButtonsAreReportedWithoutMenu) {
  window.Menu().AddAction({"x", 'X'});
  window.Menu().SetPopupMenu({0});
  ShowActive();
  ModalDriver closeMenu(ActivePopup, [](QWidget& menu) { menu.close(); });
  QTest::mouseClick(&window, Qt::MiddleButton, {}, QPoint(10, 2));
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(10, 2));
  QTest::qWait(20);
  EXPECT_FALSE(closeMenu.Acted());
  EXPECT_EQ(events.presses,
            (std::vector<port::MouseButton>{port::MouseButton::Middle, port::MouseButton::Left}));
}

// Offscreen there is no window manager to move the window: the line follows
// the pointer itself until the button comes up.
TEST_F(QtLineWindowTest, DragFollowsThePointerUntilRelease) {
  ShowActive({100, 100, 200, 4});
  bool dragReturned = false;
  events.onPress = [&](port::MouseButton button) {
    if (button != port::MouseButton::Left) return;
    // DragWithLeftButton does not return before the release, so the move and the release are
    // queued to run while it waits. Pressing at y 2 and releasing at y 52 moves the top from 100
    // to 150.
    QTimer::singleShot(0, &window, [&] {
      QTest::mouseMove(&window, QPoint(10, 52));
      QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(10, 52));
    });
    window.DragWithLeftButton();
    dragReturned = true;
  };
  QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 2));
  EXPECT_TRUE(dragReturned);
  EXPECT_EQ(window.GetBounds(), (port::Bounds{100, 150, 200, 4}));
}

TEST_F(QtLineWindowTest, ActivationIsReported) {
  ShowActive();
  EXPECT_GE(events.activations, 1);
}

// A second Close is ignored: one close request, one closed callback. After that, SetBounds and
// Show leave the window hidden.
TEST_F(QtLineWindowTest, ClosingAsksTheCoreOnceAndEndsTheLoop) {
  ShowActive();
  window.Close();
  window.Close();
  EXPECT_EQ(events.closeRequests, 1);
  EXPECT_EQ(closedCalls, 1);
  EXPECT_FALSE(window.isVisible());
  window.SetBounds({1, 2, 3, 4});
  window.Show();
  EXPECT_FALSE(window.isVisible()) << "a closed line stays closed";
}

// Qt's own close() is routed through the core's close request, just as Close() is.
TEST_F(QtLineWindowTest, CloseFromOutsideGoesThroughTheCore) {
  ShowActive();
  window.close();  // as the window manager's close request does
  EXPECT_EQ(events.closeRequests, 1);
  EXPECT_EQ(closedCalls, 1);
}

#if QT_CONFIG(sessionmanager)
TEST_F(QtLineWindowTest, SessionEndIsReportedAndTheLineStays) {
  ShowActive();
  // Qt asks for the data to keep when the session manager announces the end
  // of the session. Qt makes its session manager object only when one runs,
  // and the line takes nothing from it, so the request is raised here with a
  // stand-in that nothing reads.
  alignas(QSessionManager) unsigned char standIn[sizeof(QSessionManager)] = {};
  // Emitted through its meta method with DirectConnection, so the line's slot has run by the time
  // invoke returns.
  const QMetaMethod request = QMetaMethod::fromSignal(&QGuiApplication::commitDataRequest);
  ASSERT_TRUE(
      request.invoke(qApp, Qt::DirectConnection, QGenericArgument("QSessionManager&", standIn)));
  EXPECT_EQ(events.sessionEnds, 1);
  EXPECT_EQ(events.closeRequests, 0) << "the end may still be cancelled";
  EXPECT_TRUE(window.isVisible());
}
#endif

}  // namespace

// A line at (20, 30) under the pointer at global (60, 32) receives the rest at local (40, 2).
// onToolTipShown answers with text, as the core would.
class QtLineToolTipTest : public QtLineWindowTest {
 protected:
  void SetUp() override {
    ShowActive({20, 30, 200, 5});
    QCursor::setPos(60, 32);
    events.onToolTipShown = [this] { window.SetToolTipText(text); };
  }

  void RestPointer() {
    // A ToolTip help event is what Qt sends when the pointer rests on a widget.
    QHelpEvent rest(QEvent::ToolTip, QPoint(40, 2), QPoint(60, 32));
    QCoreApplication::sendEvent(&window, &rest);
  }

  // Qt lets a tooltip fade for a moment before it is gone.
  static bool ToolTipGone() {
    return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000);
  }

  std::string text = "残り 41:23（15:00 終了）";
};

// Leaving hides the tooltip and reports it once. A refresh arriving later neither shows it again
// nor reports a second hide.
TEST_F(QtLineToolTipTest, ShowsTheCoresTextAndItsUpdatesUntilThePointerLeaves) {
  RestPointer();
  EXPECT_EQ(events.toolTipsShown, 1);
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QString::fromStdString(text));
  window.SetToolTipText("残り 41:22（15:00 終了）");
  EXPECT_EQ(QToolTip::text(), QString::fromStdString("残り 41:22（15:00 終了）"));

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&window, &leave);
  EXPECT_EQ(events.toolTipsHidden, 1);
  EXPECT_TRUE(ToolTipGone());
  window.SetToolTipText("late");  // a refresh already on its way
  EXPECT_FALSE(QToolTip::isVisible());
  EXPECT_EQ(events.toolTipsHidden, 1);
}

// A tooltip Qt hid on its own is reported as hidden only at the next text, which must not show it
// again. A new rest shows it again, making the show count 2.
TEST_F(QtLineToolTipTest, TooltipThatQtHidItselfIsReportedAtTheNextText) {
  RestPointer();
  ASSERT_TRUE(QToolTip::isVisible());
  QToolTip::hideText();  // as on a key press or its time out
  ASSERT_TRUE(ToolTipGone());
  window.SetToolTipText("残り 41:22（15:00 終了）");
  EXPECT_EQ(events.toolTipsHidden, 1);
  EXPECT_FALSE(QToolTip::isVisible()) << "shown again although Qt had hidden it";
  RestPointer();  // the pointer moves and rests again
  EXPECT_EQ(events.toolTipsShown, 2);
  EXPECT_TRUE(QToolTip::isVisible());
}

// The pointer is at x 60. A width of 100 spans 20 to 120 and still covers it; a width of 30 ends
// at 50, so the hide is reported.
TEST_F(QtLineToolTipTest, LineShrinkingAwayFromThePointerHidesIt) {
  RestPointer();
  window.SetBounds({20, 30, 100, 5});  // the pointer at x 60 is still on it
  EXPECT_EQ(events.toolTipsHidden, 0);
  window.SetBounds({20, 30, 30, 5});
  EXPECT_EQ(events.toolTipsHidden, 1);
  EXPECT_TRUE(ToolTipGone());
}

// With a width of 0, a rest neither asks the core nor shows anything.
TEST_F(QtLineToolTipTest, LineWithoutAreaShowsNoTooltip) {
  window.SetBounds({20, 30, 0, 5});
  RestPointer();
  EXPECT_EQ(events.toolTipsShown, 0);
  EXPECT_FALSE(QToolTip::isVisible());
}

// Click-through hides and reports the tooltip, and a rest during click-through neither asks nor
// shows. Once input is taken again, a rest shows it with a count of 2.
TEST_F(QtLineToolTipTest, ClickThroughTakesTheTooltipAwayAndBringsItBack) {
  RestPointer();
  ASSERT_TRUE(QToolTip::isVisible());
  window.SetClickThrough(true);
  EXPECT_EQ(events.toolTipsHidden, 1);
  EXPECT_TRUE(ToolTipGone());
  RestPointer();
  EXPECT_EQ(events.toolTipsShown, 1) << "a tooltip while the line takes no input";
  EXPECT_FALSE(QToolTip::isVisible());

  window.SetClickThrough(false);
  RestPointer();
  EXPECT_EQ(events.toolTipsShown, 2);
  EXPECT_TRUE(QToolTip::isVisible());
}

// Off the X server the line only becomes transparent for input; the rest of
// it stays as it was, and the focus comes back when it takes input again.
TEST_F(QtLineWindowTest, ClickThroughKeepsTheLineAndGivesBackTheFocus) {
  ShowActive({20, 30, 200, 5});
  window.SetColor(0x00FF0000);
  window.SetClickThrough(true);
  EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
  // Passing through a width of 0 and back to 150 keeps the window visible, with the bounds given.
  window.SetBounds({20, 30, 0, 5});
  window.SetBounds({20, 30, 150, 5});
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.GetBounds(), (port::Bounds{20, 30, 150, 5}));
  // 0x00FF0000 in the BGR order is pure blue.
  EXPECT_EQ(window.grab().toImage().pixelColor(4, 2), QColor(0, 0, 255));

  QWidget other;  // took the focus meanwhile
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // Taking input again must bring back the focus that another window took in between.
  window.SetClickThrough(false);
  EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(window.GetBounds(), (port::Bounds{20, 30, 150, 5}));
}

// The core answers that a box of its own is open: no menu opens from the
// line or the tray icon, and the box comes to the front.
TEST_F(QtLineWindowTest, NoMenuOpensWhileABoxIsOpenAndTheBoxComesForward) {
  window.Menu().AddAction({"x", 'X'});
  window.Menu().SetPopupMenu({0});
  ShowActive();
  const std::unique_ptr<port::TrayIcon> tray = window.CreateTrayIcon();
  auto* icon = dynamic_cast<QtTrayIcon*>(tray.get());
  ASSERT_NE(icon, nullptr);
  QDialog box(&window);
  box.setModal(true);
  box.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &box);
  events.menuAllowed = false;
  ModalDriver closeMenu(ActivePopup, [](QWidget& menu) { menu.close(); });
  // The line is made active first, so the box being active afterwards shows it was brought
  // forward.
  window.activateWindow();
  emit icon->Icon().activated(QSystemTrayIcon::Context);
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
  QCoreApplication::sendEvent(&window, &menuKey);
  QTest::qWait(50);
  EXPECT_FALSE(closeMenu.Acted());
  EXPECT_EQ(events.menuOpenings, 2);
  // Polls for up to 2000 ms in 20 ms steps for the box to become active.
  for (int waited = 0; QApplication::activeWindow() != &box && waited < 2000; waited += 20) {
    QTest::qWait(20);
  }
  EXPECT_EQ(QApplication::activeWindow(), &box);
}

// Context and Trigger activations open the line's own QMenu and count one opening each. Middle and
// double clicks open nothing and do not consult the core.
TEST_F(QtLineWindowTest, TrayIconClicksOpenTheLinesMenuAndOthersDoNot) {
  window.Menu().AddAction({"x", 'X'});
  window.Menu().SetPopupMenu({0});
  ShowActive();
  const std::unique_ptr<port::TrayIcon> tray = window.CreateTrayIcon();
  auto* icon = dynamic_cast<QtTrayIcon*>(tray.get());
  ASSERT_NE(icon, nullptr);
  const auto* lineMenu = window.findChild<QMenu*>();
  const std::pair<QSystemTrayIcon::ActivationReason, bool> reasons[] = {
      {QSystemTrayIcon::Context, true},
      {QSystemTrayIcon::Trigger, true},
      {QSystemTrayIcon::MiddleClick, false},
      {QSystemTrayIcon::DoubleClick, false},
  };
  for (const auto& [reason, opens] : reasons) {
    const int openings = events.menuOpenings;
    const QWidget* opened = nullptr;
    ModalDriver closeMenu(ActivePopup, [&](QWidget& menu) {
      opened = &menu;
      menu.close();
    });
    emit icon->Icon().activated(reason);
    // The 20 ms wait lets the 5 ms poll catch a popup before the result is checked.
    QTest::qWait(20);
    EXPECT_EQ(closeMenu.Acted(), opens) << reason;
    EXPECT_EQ(events.menuOpenings - openings, opens ? 1 : 0) << reason;
    if (opens) {
      EXPECT_EQ(opened, lineMenu) << reason;
    }
  }
}

// Pixels form a row-major 4x4 grid, so index 1*4+2 is (2, 1) and 3*4+0 is (0, 3). The values come
// back unchanged, including the 0x80 alpha, and zero pixels stay transparent.
TEST_F(QtLineWindowTest, TrayIconShowsThePictureItIsGivenAndItsToolTip) {
  const std::unique_ptr<port::TrayIcon> tray = window.CreateTrayIcon();
  auto& icon = dynamic_cast<QtTrayIcon&>(*tray).Icon();
  EXPECT_GT(tray->PictureSize(), 0);
  std::vector<uint32_t> pixels(4 * 4, 0);
  pixels[1 * 4 + 2] = 0xFF336699;
  pixels[3 * 4 + 0] = 0x80FF0000;
  tray->SetPicture(pixels, 4);
  const QImage image =
      icon.icon().pixmap(QSize(4, 4)).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(4, 4));
  EXPECT_EQ(image.pixel(2, 1), 0xFF336699u);
  EXPECT_EQ(image.pixel(0, 3), 0x80FF0000u);
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  tray->SetToolTip("残り 41:23（15:00 終了）");
  EXPECT_EQ(icon.toolTip(), QString::fromUtf8("残り 41:23（15:00 終了）"));
}

// A disabled action is greyed in the menu and its Ctrl key does nothing. Enabled again, the same
// key runs it.
TEST_F(QtLineWindowTest, AGreyedActionIsDisabledInTheMenuAndItsShortcutDoesNothing) {
  window.Menu().AddAction({"x", 'X'});
  window.Menu().SetPopupMenu({0});
  ShowActive();
  window.Menu().SetActionEnabled(0, false);
  const auto* menu = window.findChild<QMenu*>();
  EXPECT_FALSE(menu->actions().at(0)->isEnabled());
  QTest::keyClick(&window, Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(events.triggered.empty());
  window.Menu().SetActionEnabled(0, true);
  QTest::keyClick(&window, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(events.triggered, std::vector<int>{0});
}

}  // namespace morvane
