// The desktop port: everything the line timer needs of a desktop, in its own
// words. The core is written against these interfaces only; the Qt adapter,
// the Win32 adapter and the scripted desktop of the tests implement them.
//
// Texts crossing the port are UTF-8. Coordinates are device pixels of the
// screen on every scale factor (one settings file serves every desktop);
// only menus and boxes are scaled for reading.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "port/Values.h"
#include "time/Calendar.h"
#include "time/Clock.h"

namespace morvane::port {

enum class MouseButton { Left, Right, Middle };

// A periodic timer. The core decides when to arm it; the adapter only runs it.
class TimerDriver {
 public:
  virtual ~TimerDriver() = default;
  // Starts a full new interval of intervalMSecs (>= 1), replacing any running one.
  virtual void Arm(int32_t intervalMSecs) = 0;
  virtual void Disarm() = 0;
};

class TimerEvents {
 public:
  virtual ~TimerEvents() = default;
  virtual void TimerFired() = 0;
};

// Events of the line window. The core implements them and never lets an
// exception escape; the adapter calls them from its own callbacks.
class LineWindowEvents {
 public:
  virtual ~LineWindowEvents() = default;
  // The window became the program's focused window: at its first showing,
  // and again whenever the focus comes back (a click, a closed prompt). The
  // core tells the first from the others; the adapter raises each.
  virtual void Activated() = 0;
  // A mouse button went down inside the window. For the right button the
  // adapter opens the pop-up menu after this returns.
  virtual void MousePressed(MouseButton button) = 0;
  // A command was chosen from the menu or by its shortcut; index into the
  // actions added with LineMenu::AddAction, in order from 0.
  virtual void ActionTriggered(int actionIndex) = 0;
  // One of the choices of an action's submenu was chosen (from 0, in the
  // order of LineMenu::SetActionChoices).
  virtual void ChoiceTriggered(int actionIndex, int choiceIndex) = 0;
  // The pop-up menu is about to open, however it was asked for; the core
  // may still change its entries, which the menu then shows. False while a
  // box of the program is open: no menu opens, and the adapter brings that
  // box to the front instead.
  [[nodiscard]] virtual bool MenuOpening() = 0;
  // The window is about to close, whoever asked for it: the program, the
  // window manager, or the system asking the program to end (on Linux also
  // SIGTERM, SIGINT and SIGHUP). Closing is never refused, and the core
  // closes once however often this comes; after this returns the adapter
  // closes the window and ends the message loop.
  virtual void CloseRequested() = 0;
  // The desktop session is ending (log-off, shutdown) and may still be
  // cancelled; the window stays open until a real close follows.
  virtual void SessionEnding() = 0;
  // The pointer rests on the line and the desktop shows its tooltip. The
  // core answers with SetToolTipText before this returns, and again each
  // time the text changes, until ToolTipHidden. Raised again while shown
  // (the pointer moved along the line), it asks for the text once more.
  virtual void ToolTipShown() = 0;
  // The tooltip is gone: the pointer left the line, the line moved or shrank
  // away from under it, or the desktop hid it (a key, a click, its own time
  // out). Harmless when none was shown.
  virtual void ToolTipHidden() = 0;
  // A notification area appeared and the tray icon went into it, later than
  // the start (a panel started after the program, a window manager that came
  // late, a restarted taskbar).
  virtual void TrayDocked() = 0;
};

struct ActionSpec {
  std::string caption;   // "&" before the accelerator character
  char shortcutKey = 0;  // Ctrl + this key: 'A'..'Z' or '0'..'9' (main row)
};

// A menu entry is an action index, or a separator when nullopt.
using MenuEntry = std::optional<int>;

// The program's icon in the desktop's notification area. A click on it opens
// the line window's pop-up menu, as a right click on the line does
// (LineWindowEvents::MenuOpening first), with the buttons the platform's
// convention gives. Created hidden; removed from the tray when destroyed.
// Once shown, it docks whenever a tray appears, and the window's events hear
// of it (LineWindowEvents::TrayDocked).
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // The edge of the square picture the tray shows, in device pixels.
  [[nodiscard]] virtual int32_t PictureSize() = 0;
  virtual void SetVisible(bool visible) = 0;
  // size × size pixels row by row from the top, each 0xAARRGGBB with the
  // colour not premultiplied by its alpha.
  virtual void SetPicture(const std::vector<uint32_t>& pixels, int32_t size) = 0;
  virtual void SetToolTip(const std::string& text) = 0;
};

// The line window's commands, as actions: each has a caption, a check mark
// and a Ctrl+key shortcut that works while the line has the keyboard focus,
// and the pop-up menu lists them. Whichever way one is chosen, the window's
// LineWindowEvents hear of it.
class LineMenu {
 public:
  virtual ~LineMenu() = default;
  virtual int AddAction(const ActionSpec& definition) = 0;
  virtual void SetActionCaption(int actionIndex, const std::string& caption) = 0;
  virtual void SetActionChecked(int actionIndex, bool checked) = 0;
  // A disabled action is greyed in the menu and its shortcut does nothing.
  // Actions start enabled.
  virtual void SetActionEnabled(int actionIndex, bool enabled) = 0;
  // Gives the action's menu entry a submenu of these choices, the one at
  // checkedChoice checked (none when out of range). Choosing the entry then
  // opens the submenu instead of running the action; its shortcut still
  // runs it. Each call replaces the choices.
  virtual void SetActionChoices(int actionIndex, const std::vector<std::string>& choices,
                                int checkedChoice) = 0;
  virtual void SetPopupMenu(const std::vector<MenuEntry>& entries) = 0;
};

// The borderless, stay-on-top line window with its pop-up menu.
class LineWindow {
 public:
  virtual ~LineWindow() = default;
  // Places the window; a call with the bounds it already has does nothing.
  // A width or height of 0 or below shows nothing and takes no pointer
  // input, yet the window goes on existing as far as the desktop can tell:
  // it stays shown, keeps the keyboard focus, its taskbar button and its
  // place on top, until bounds with an area show it again.
  virtual void SetBounds(const Bounds& bounds) = 0;
  // Where the window really is (it may have been dragged); a width or
  // height set at 0 or below reads 0.
  [[nodiscard]] virtual Bounds GetBounds() const = 0;
  virtual void SetColor(uint32_t colorBgr) = 0;  // 0x00BBGGRR
  virtual void Show() = 0;
  // Asks the window to close: the adapter raises CloseRequested, closes the
  // window and ends the message loop. Safe to call more than once.
  virtual void Close() = 0;
  // Moves the window with the mouse while the left button stays down;
  // returns when the button has been released.
  virtual void DragWithLeftButton() = 0;
  virtual void ShowTaskbarButton(bool visible) = 0;
  // While on, the line takes no mouse input at all: a click at its pixels
  // reaches the window below, and its tooltip cannot show (one that shows
  // goes, with ToolTipHidden). The line keeps its place, colour and stacking
  // either way. The desktop may take its keyboard focus and taskbar button
  // meanwhile; turned off, the line has them back (the button as last set).
  // Starts off; a call with the state it has does nothing.
  virtual void SetClickThrough(bool on) = 0;
  // The text of the tooltip that ToolTipShown announced, shown at once in
  // place of the one before. Called only while the tooltip is shown; the
  // adapter may find that the desktop has just hidden it and then raises
  // ToolTipHidden from inside this call instead of showing it again.
  virtual void SetToolTipText(const std::string& text) = 0;

  // The window's commands: its pop-up menu and their shortcuts.
  [[nodiscard]] virtual LineMenu& Menu() = 0;
  // The tray icon whose clicks open this window's pop-up menu; it must be
  // destroyed before the window.
  [[nodiscard]] virtual std::unique_ptr<TrayIcon> CreateTrayIcon() = 0;
};

// What the start date and time dialog looks like; the core owns these values.
// Positions are in pixels of the client area. Tab order: date picker, time
// picker, OK, Cancel, Now. OK is the default button; Escape does not close the
// dialog; the close box acts as Cancel.
struct StartDialogLayout {
  std::string caption;
  int32_t clientWidth = 0, clientHeight = 0;
  Bounds datePicker, timePicker, okButton, cancelButton, nowButton;
  std::string okCaption, cancelCaption, nowCaption;
};

// Buttons of the start date and time dialog report here.
class StartDialogEvents {
 public:
  virtual ~StartDialogEvents() = default;
  virtual void OkClicked() = 0;
  virtual void CancelClicked() = 0;  // also the close box
  virtual void NowClicked() = 0;
};

// The start date and time dialog: a date picker, a time picker and the
// buttons OK, Cancel and Now. Created hidden; keeps its pickers and its
// position between showings.
class StartDialogWindow {
 public:
  virtual ~StartDialogWindow() = default;
  virtual void SetDate(const CalendarDate& date) = 0;
  [[nodiscard]] virtual CalendarDate GetDate() const = 0;
  virtual void SetTime(const TimeOfDay& time) = 0;
  [[nodiscard]] virtual TimeOfDay GetTime() const = 0;
  // Shows the dialog modally; returns once EndModal has been called.
  virtual void ShowModal() = 0;
  virtual void EndModal() = 0;
};

// Modal boxes. Each blocks until the user has closed it.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Plain message box with one OK button, captioned with the title.
  virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
  // Error box: stop icon, one OK button.
  virtual void ShowError(const std::string& title, const std::string& text) = 0;
  // One edit line of at most 255 characters pre-filled with the selected
  // default. OK gives the edited text; Cancel, Escape or the close box give
  // the default unchanged.
  [[nodiscard]] virtual std::string InputBox(const std::string& title, const std::string& prompt,
                                             const std::string& defaultText) = 0;
  // System colour chooser opened with the given colour; nullopt when cancelled.
  [[nodiscard]] virtual std::optional<uint32_t> ChooseColor(uint32_t initialBgr) = 0;
};

class Desktop : public Clock, public Dialogs {
 public:
  // Every display, in the desktop's own order, as it is now: where the line
  // goes, its work area (less the taskbar and docked bars) and the menu's
  // choices are all read from here. The tick asks up to 500 times a second,
  // so an adapter answers from what it keeps, without allocating, and the
  // desktop's notices of a change keep that up to date. The list holds until
  // the next call.
  [[nodiscard]] virtual const std::vector<Display>& Displays() = 0;
  // Full path of the running program file.
  [[nodiscard]] virtual std::string ProgramFilePath() = 0;
  // The user's own folder for this program's settings, the desktop's usual
  // place (it may not exist yet); empty when the desktop knows none.
  [[nodiscard]] virtual std::string UserSettingsFolder() = 0;
  // Command-line arguments after the program name, already split.
  [[nodiscard]] virtual std::vector<std::string> Arguments() = 0;
  // Whether the desktop has a notification area to show an icon in, now.
  [[nodiscard]] virtual bool TrayAvailable() = 0;
  // A desktop notification that neither blocks nor takes the focus; nothing
  // where the desktop has no way to show one.
  virtual void Notify(const std::string& title, const std::string& text) = 0;
  // Opens a document with the desktop's default viewer; the result is not
  // reported.
  virtual void OpenDocument(const std::string& path) = 0;

  [[nodiscard]] virtual std::unique_ptr<TimerDriver> CreateTimer(TimerEvents& events) = 0;
  // title: the program's title, which the taskbar button shows.
  [[nodiscard]] virtual std::unique_ptr<LineWindow> CreateLineWindow(LineWindowEvents& events,
                                                                     const std::string& title) = 0;
  [[nodiscard]] virtual std::unique_ptr<StartDialogWindow> CreateStartDialog(
      const StartDialogLayout& layout, StartDialogEvents& events) = 0;

  // Runs the message loop until the line window has closed.
  virtual void RunMessageLoop() = 0;
};

}  // namespace morvane::port
