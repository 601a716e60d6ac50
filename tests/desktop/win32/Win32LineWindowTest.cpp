/*
 * Tests the Win32 line window as the desktop creates it: its placement requests, the owner window
 * that carries the taskbar button, its click-through styles, closing, Ctrl shortcuts, mouse
 * buttons, tray clicks, a restarted taskbar and the hover tooltip. The fixture creates one window
 * per test, and TearDown removes the WM_QUIT that closing the line posts. Win32LineUnderTest also
 * gives the port's shared LineWindowContract cases such a window, through NewWin32Line. Most
 * checks send messages straight to the line's HWND, or read its styles and owner, in place of the
 * user and the system.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FakeLineEvents.h"
#include "LineWindowContract.h"
#include "Win32Desktop.h"
#include "Win32LineWindow.h"

namespace morvane {

namespace {

// Counts the moves and resizes the system is asked for, on this thread.
class PlacementCounter {
 public:
  // The hook is installed for this thread only, which is also the thread of the window it watches.
  // watched_ and count_ are static because the hook procedure gets no instance pointer, so only
  // one counter can work at a time.
  explicit PlacementCounter(HWND window) {
    watched_ = window;
    count_ = 0;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, Count, nullptr, GetCurrentThreadId());
  }
  ~PlacementCounter() { UnhookWindowsHookEx(hook_); }
  PlacementCounter(const PlacementCounter&) = delete;
  PlacementCounter& operator=(const PlacementCounter&) = delete;

  // The placements since the last call.
  [[nodiscard]] int Take() { return std::exchange(count_, 0); }

 private:
  static LRESULT CALLBACK Count(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The system sends WM_WINDOWPOSCHANGING once for each move or resize it is asked to make.
    // Counting only those sent to the watched window gives the number of placements.
    if (code == HC_ACTION && sent->hwnd == watched_ && sent->message == WM_WINDOWPOSCHANGING) {
      ++count_;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline HWND watched_ = nullptr;
  static inline int count_ = 0;
  HHOOK hook_;
};

// Closing the line ends the message loop; its WM_QUIT must not reach the
// next test.
void DropQuitMessage() {
  MSG message;
  // The message range WM_QUIT to WM_QUIT removes one waiting quit message, if there is one, and
  // leaves every other message in the queue.
  PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

class Win32LineWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { DropQuitMessage(); }

  // As the program makes it: through the desktop, with a UTF-8 title.
  [[nodiscard]] std::unique_ptr<port::LineWindow> NewWindow() {
    return desktop.CreateLineWindow(events, "Morvane タイマー");
  }
  [[nodiscard]] static HWND Handle(port::LineWindow& window) {
    // The reference form of dynamic_cast throws std::bad_cast if the desktop returned some other
    // kind of LineWindow.
    return dynamic_cast<Win32LineWindow&>(window).Handle();
  }
  // The window that carries the taskbar button.
  [[nodiscard]] static HWND Owner(port::LineWindow& window) {
    return GetWindow(Handle(window), GW_OWNER);
  }

  Win32Desktop desktop;
  FakeLineEvents events;
  std::unique_ptr<port::LineWindow> window = NewWindow();
  // Members are initialised in the order they are declared, so window already exists when its
  // handle is read here.
  HWND line = Handle(*window);
};

// The line as the program makes it, for the port's own cases.
class Win32LineUnderTest final : public LineWindowUnderTest {
 public:
  explicit Win32LineUnderTest(port::LineWindowEvents& events)
      : window_(desktop_.CreateLineWindow(events, "Morvane")) {}
  // Destroying the line posts its WM_QUIT, which must not reach the next test.
  ~Win32LineUnderTest() override {
    // Destroying the window first makes it post its WM_QUIT before DropQuitMessage looks for one.
    window_.reset();
    DropQuitMessage();
  }
  Win32LineUnderTest(const Win32LineUnderTest&) = delete;
  Win32LineUnderTest& operator=(const Win32LineUnderTest&) = delete;

  port::LineWindow& Window() override { return *window_; }
  bool ShowFocused() override {
    window_->Show();
    // Focus is read right after Show, so the contract learns whether showing alone gave the line
    // the focus.
    return Focused();
  }
  bool Shown() override { return IsWindowVisible(Line()) != FALSE; }
  bool Focused() override { return GetFocus() == Line(); }

 private:
  [[nodiscard]] HWND Line() { return dynamic_cast<Win32LineWindow&>(*window_).Handle(); }

  Win32Desktop desktop_;
  std::unique_ptr<port::LineWindow> window_;
};

std::unique_ptr<LineWindowUnderTest> NewWin32Line(port::LineWindowEvents& events) {
  return std::make_unique<Win32LineUnderTest>(events);
}

// Runs each case of the shared contract against this adapter, under the prefix Win32.
INSTANTIATE_TEST_SUITE_P(Win32, LineWindowContract,
                         ::testing::Values(LineWindowAdapter{"Win32LineWindow", &NewWin32Line}));

TEST_F(Win32LineWindowTest, ARepeatAsksTheSystemNothingButAMoveFromOutsideIsUndone) {
  PlacementCounter placements(line);
  // The first bounds need one placement. Repeating the same bounds must not ask the system again.
  window->SetBounds({10, 20, 300, 4});
  EXPECT_EQ(placements.Take(), 1);
  window->SetBounds({10, 20, 300, 4});
  EXPECT_EQ(placements.Take(), 0) << "the same bounds again";
  // Three calls, and only one placement for all of them: once -5 has been applied, the second -5
  // and the 0 add no request. So a negative length ends up as the same bounds as 0.
  window->SetBounds({10, 20, -5, 4});
  window->SetBounds({10, 20, -5, 4});
  window->SetBounds({10, 20, 0, 4});
  EXPECT_EQ(placements.Take(), 1) << "a negative length, again, and then 0 are one placement";

  // The user drags the line, or another program moves it.
  SetWindowPos(line, nullptr, 50, 60, 300, 4, SWP_NOACTIVATE | SWP_NOZORDER);
  // The outside move counts as one placement. After it, setting bounds equal to the last ones set
  // must still place the window, since the window itself has moved.
  EXPECT_EQ(placements.Take(), 1);
  window->SetBounds({10, 20, 0, 4});
  EXPECT_EQ(placements.Take(), 1);
  EXPECT_EQ(window->GetBounds(), (port::Bounds{10, 20, 0, 4}));
}

TEST_F(Win32LineWindowTest, TheTaskbarButtonShowsWithTheLineAsLastSet) {
  struct Case {
    const char* name;
    std::function<void(port::LineWindow&)> steps;
    bool line;
    bool button;
  };
  // The button follows both the line's visibility and the last ShowTaskbarButton call. Before the
  // first Show, both stay hidden even when the button was switched on.
  const Case cases[] = {
      {"not shown yet", [](port::LineWindow&) {}, false, false},
      {"not shown yet, button on", [](port::LineWindow& w) { w.ShowTaskbarButton(true); }, false,
       false},
      {"shown", [](port::LineWindow& w) { w.Show(); }, true, true},
      {"button off, then shown",
       [](port::LineWindow& w) {
         w.ShowTaskbarButton(false);
         w.Show();
       },
       true, false},
      {"shown, then button off",
       [](port::LineWindow& w) {
         w.Show();
         w.ShowTaskbarButton(false);
       },
       true, false},
      {"shown, button off and on again",
       [](port::LineWindow& w) {
         w.Show();
         w.ShowTaskbarButton(false);
         w.ShowTaskbarButton(true);
       },
       true, true},
  };
  for (const Case& c : cases) {
    // A fresh window for each case, so that earlier steps do not carry over.
    const std::unique_ptr<port::LineWindow> caseWindow = NewWindow();
    c.steps(*caseWindow);
    const HWND owner = Owner(*caseWindow);
    // The owner must already exist before the first Show. Cases where nothing is shown also check
    // that it is hidden.
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(IsWindowVisible(Handle(*caseWindow)) != FALSE, c.line) << c.name;
    EXPECT_EQ(IsWindowVisible(owner) != FALSE, c.button) << c.name;
  }
  const HWND owner = Owner(*window);
  // WS_EX_APPWINDOW gives the owner a taskbar button. Its title is the UTF-8 title passed to
  // CreateLineWindow, read back as UTF-16.
  EXPECT_NE(GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  wchar_t title[64] = {};
  GetWindowTextW(owner, title, 64);
  EXPECT_STREQ(title, L"Morvane タイマー");
}

TEST_F(Win32LineWindowTest, ClickThroughMakesTheLineAnOpaqueTransparentLayeredWindow) {
  // Both bits are needed for a click-through window; without WS_EX_LAYERED, WS_EX_TRANSPARENT
  // alone does not let clicks through to the windows below.
  constexpr LONG_PTR ClickThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
  const auto styles = [this] { return GetWindowLongPtrW(line, GWL_EXSTYLE); };
  window->SetBounds({10, 20, 300, 4});
  window->Show();
  EXPECT_EQ(styles() & ClickThrough, 0);
  // The repeated values show that switching on or off twice in a row changes nothing, and the
  // toggles in between show each change takes effect.
  for (const bool on : {true, true, false, false, true, false}) {
    window->SetClickThrough(on);
    EXPECT_EQ(styles() & ClickThrough, on ? ClickThrough : 0) << on;
    // Topmost, visibility and bounds must survive each toggle of the extended styles.
    EXPECT_NE(styles() & WS_EX_TOPMOST, 0) << on;
    EXPECT_TRUE(IsWindowVisible(line)) << on;
    EXPECT_EQ(window->GetBounds(), (port::Bounds{10, 20, 300, 4})) << on;
    if (on) {
      // A layered window shows nothing until it has its opacity.
      BYTE alpha = 0;
      DWORD flags = 0;
      ASSERT_TRUE(GetLayeredWindowAttributes(line, nullptr, &alpha, &flags));
      // An alpha of 255 with LWA_ALPHA is full opacity, so the line looks the same as without the
      // layered style.
      EXPECT_EQ(alpha, 255);
      EXPECT_NE(flags & LWA_ALPHA, 0u);
    }
  }
}

TEST_F(Win32LineWindowTest, EveryWayOfClosingAsksTheCoreOnceAndClosesBothWindows) {
  struct Case {
    const char* name;
    std::function<void(port::LineWindow&)> close;
  };
  // Each case closes the line a different way: through the port, through WM_CLOSE to the line or
  // to its owner, or through the end of the session.
  const Case cases[] = {
      {"Close", [](port::LineWindow& w) { w.Close(); }},
      {"WM_CLOSE", [](port::LineWindow& w) { SendMessageW(Handle(w), WM_CLOSE, 0, 0); }},
      {"Close on the taskbar button",
       [](port::LineWindow& w) { SendMessageW(Owner(w), WM_CLOSE, 0, 0); }},
      {"the session ends",
       [](port::LineWindow& w) { SendMessageW(Handle(w), WM_ENDSESSION, TRUE, 0); }},
  };
  for (const Case& c : cases) {
    FakeLineEvents caseEvents;
    const std::unique_ptr<port::LineWindow> caseWindow =
        desktop.CreateLineWindow(caseEvents, "Morvane");
    caseWindow->Show();
    const HWND caseLine = Handle(*caseWindow);
    const HWND owner = Owner(*caseWindow);
    c.close(*caseWindow);
    // A second Close after the window is already gone must not ask the core again: closeRequests
    // stays at 1.
    caseWindow->Close();
    EXPECT_EQ(caseEvents.closeRequests, 1) << c.name;
    EXPECT_EQ(Handle(*caseWindow), nullptr) << c.name;
    EXPECT_FALSE(IsWindow(caseLine)) << c.name;
    EXPECT_FALSE(IsWindow(owner)) << c.name;
    MSG quit{};
    // Each case must also leave a WM_QUIT waiting. Removing it here keeps it from ending the next
    // case's checks.
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << c.name;
  }

  // A session that may still end, or whose end was cancelled, closes nothing.
  window->Show();
  // Answering TRUE lets the session end. WM_ENDSESSION with FALSE means the end was cancelled: the
  // core hears of the session once, no close is requested and the line stays.
  EXPECT_EQ(SendMessageW(line, WM_QUERYENDSESSION, 0, 0), TRUE);
  SendMessageW(line, WM_ENDSESSION, FALSE, 0);
  EXPECT_EQ(events.sessionEnds, 1);
  EXPECT_EQ(events.closeRequests, 0);
  EXPECT_TRUE(IsWindow(line));
}

TEST_F(Win32LineWindowTest, CtrlKeysRunTheirActionsUnlessGreyed) {
  port::LineMenu& menu = window->Menu();
  // Shortcut keys: S and 6 for enabled actions, G for one greyed below, and 0 for an action with
  // no key.
  menu.AddAction({"a", 'S'});
  menu.AddAction({"b", '6'});
  menu.AddAction({"greyed", 'G'});
  menu.AddAction({"no key", 0});
  menu.SetActionEnabled(2, false);
  struct Case {
    const char* name;
    WPARAM key;
    bool ctrl;
    bool translated;
    std::optional<int> action;
  };
  // Keypad 6 has its own virtual key, not '6', so it matches no shortcut. A greyed shortcut is
  // still translated, which swallows the key, but runs nothing. Q belongs to no action and is left
  // for the window.
  const Case cases[] = {
      {"Ctrl+S", 'S', true, true, 0},
      {"Ctrl+6", '6', true, true, 1},
      {"S", 'S', false, false, std::nullopt},
      {"Ctrl+6 on the keypad", VK_NUMPAD6, true, false, std::nullopt},
      {"Ctrl+G, greyed", 'G', true, true, std::nullopt},
      {"Ctrl+Q, no command's", 'Q', true, false, std::nullopt},
  };
  auto& win32 = dynamic_cast<Win32LineWindow&>(*window);
  for (const Case& c : cases) {
    BYTE keys[256] = {};
    // SetKeyboardState sets the state of this thread's keys that GetKeyState reports. The high bit
    // 0x80 marks Ctrl as held down.
    keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
    SetKeyboardState(keys);
    // Cleared for each case, so each case's result shows only what that key triggered.
    events.triggered.clear();
    MSG message{};
    message.hwnd = line;
    message.message = WM_KEYDOWN;
    message.wParam = c.key;
    // The result says whether the message was taken as a shortcut, and so should not be dispatched
    // further.
    EXPECT_EQ(win32.TranslateShortcut(message), c.translated) << c.name;
    EXPECT_EQ(events.triggered, c.action ? std::vector<int>{*c.action} : std::vector<int>{})
        << c.name;
  }
  // Keys for other windows of the thread (a prompt's edit box) are theirs.
  MSG elsewhere{};
  elsewhere.hwnd = Owner(*window);
  elsewhere.message = WM_KEYDOWN;
  elsewhere.wParam = 'S';
  EXPECT_FALSE(win32.TranslateShortcut(elsewhere));
  BYTE keys[256] = {};
  // Releases every key again, so Ctrl is not left held for later tests on this thread.
  SetKeyboardState(keys);
}

TEST_F(Win32LineWindowTest, ButtonsReachTheCoreAsTheirOwn) {
  struct Case {
    UINT message;
    WPARAM keys;
    port::MouseButton button;
  };
  const Case cases[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON, port::MouseButton::Left},
      {WM_RBUTTONDOWN, MK_RBUTTON, port::MouseButton::Right},
      {WM_MBUTTONDOWN, MK_MBUTTON, port::MouseButton::Middle},
  };
  for (const Case& c : cases) {
    events.presses.clear();
    // MAKELPARAM(3, 1) is the client position x 3, y 1. The keys word carries the matching MK_
    // flag.
    SendMessageW(line, c.message, c.keys, MAKELPARAM(3, 1));
    // std::hex prints a failing case's message number in hex.
    EXPECT_EQ(events.presses, std::vector<port::MouseButton>{c.button}) << std::hex << c.message;
  }
}

// While the core has a box open, a click on the tray icon opens no menu but
// brings the box (a window the line owns) to the front.
TEST_F(Win32LineWindowTest, ATrayClickWhileABoxIsOpenBringsTheBoxForward) {
  window->Menu().AddAction({"x", 'X'});
  window->Menu().SetPopupMenu({0});
  window->Show();
  const std::unique_ptr<port::TrayIcon> tray = window->CreateTrayIcon();
  // A WS_POPUP window created with the line as its parent is owned by the line: the box the core
  // would open.
  HWND box = CreateWindowExW(0, L"STATIC", L"box", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, line,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(box, nullptr);
  SetForegroundWindow(line);
  // The line is brought to the front first, so the check afterwards can tell that the click moved
  // the box forward.
  ASSERT_NE(GetForegroundWindow(), box);
  // The core refuses the menu. It is still asked once, as menuOpenings shows, and the refusal
  // sends the user to the box instead.
  events.menuAllowed = false;
  // The notification code travels in lParam and the click's position, 20 by 20, in wParam.
  SendMessageW(line, WM_TRAY_ICON, MAKEWPARAM(20, 20), NIN_SELECT);
  EXPECT_EQ(events.menuOpenings, 1);
  EXPECT_EQ(GetForegroundWindow(), box);
  DestroyWindow(box);
}

// Explorer that starts again, or starts late, announces its tray.
TEST_F(Win32LineWindowTest, TaskbarCreatedTellsTheCoreThatATrayIsThere) {
  // RegisterWindowMessageW returns the same id for the same name in every process, so this is the
  // message Explorer broadcasts when its taskbar is created.
  SendMessageW(line, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_EQ(events.traysDocked, 1);
  window->Close();
  // After Close the core hears of no further tray.
  EXPECT_EQ(events.traysDocked, 1);
}

// The tooltip control comes with the first hover. It hears of the pointer
// from the line, which relays its mouse messages: a subclass of the line
// would put the common controls' procedure before the line's own for every
// message the line gets, a wineserver request each under Wine, for as long
// as the program runs.
TEST_F(Win32LineWindowTest, TheTooltipMadeByAHoverLeavesTheLinesProcedureAsItWas) {
  window->Show();
  window->SetBounds({10, 20, 300, 30});
  // The procedure is recorded before the hover, which is what creates the tooltip.
  const LONG_PTR procedure = GetWindowLongPtrW(line, GWLP_WNDPROC);
  SendMessageW(line, WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
  struct Found {
    HWND owner;
    HWND control = nullptr;
  } found{line};
  // EnumThreadWindows lists this thread's top-level windows. The tooltip control is one of them,
  // owned by the line and found by its class name.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM lParam) {
        auto& f = *reinterpret_cast<Found*>(lParam);
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        if (GetWindow(hwnd, GW_OWNER) == f.owner && std::wstring(name) == L"tooltips_class32") {
          f.control = hwnd;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  ASSERT_NE(found.control, nullptr) << "no tooltip control after the hover";
  // The same procedure after the hover means the tooltip did not subclass the line.
  EXPECT_EQ(GetWindowLongPtrW(line, GWLP_WNDPROC), procedure);
  // Moves and presses still reach the line as before.
  SendMessageW(line, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
  SendMessageW(line, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(6, 5));
  // Only the press is reported; the move in between reaches the line without becoming a press.
  EXPECT_EQ(events.presses, std::vector<port::MouseButton>{port::MouseButton::Right});
}

}  // namespace

}  // namespace morvane
