// The start date and time dialog.
#include "ProgramFixture.h"
#include "line/StartDialog.h"

namespace morvane {

namespace {

// StoreStart writes the given Start text with ContinueTrue 1 and EndlessTrue 0, then sets the
// clock to 01:30. This gives the pickers a known start and a known now to compare against.
class StartDialogTest : public ProgramTest {
 protected:
  void StoreStart(const std::string& start) {
    WriteSettings({{"Start", start}, {"ContinueTrue", "1"}, {"EndlessTrue", "0"}});
    desktop.SetNow(At("2006/06/04 01:30:00"));
  }
};

TEST_F(StartDialogTest, PickersShowTheStartAndOkWithoutChangesStoresNothing) {
  StoreStart("2006/06/04 01:00:00");
  // The callback runs while the dialog is open and acts for the user.
  desktop.onStartDialog = [](ScriptedStartDialog& dialog) {
    // The pickers show the stored start split into date and time, with 0 milliseconds.
    EXPECT_EQ(dialog.GetDate(), (port::CalendarDate{2006, 6, 4}));
    EXPECT_EQ(dialog.GetTime(), (port::TimeOfDay{1, 0, 0, 0}));
    dialog.ClickOk();
  };
  Run([&](ScriptedDesktop& d) {
    settings().endlessCount = 4;
    d.PressShortcut('S');
    EXPECT_EQ(settings().start, "2006/06/04 01:00:00");
    // OK with untouched pickers stores nothing, so the endless counter keeps its 4.
    EXPECT_EQ(settings().endlessCount, 4);
  });
  EXPECT_EQ(desktop.StartDialog().Showings(), 1);
}

// The 400 ms from the picker are dropped, giving 01:15:00. At 01:30 a quarter of the default hour
// has run since then, leaving 1440 of 1920 pixels.
TEST_F(StartDialogTest, NewTimeIsStoredTheCounterResetAndTheLineRedrawn) {
  StoreStart("2006/06/04 01:00:00");
  bool timerArmedInDialog = true;
  desktop.onStartDialog = [&](ScriptedStartDialog& dialog) {
    // Sampled inside the dialog: the tick timer must be stopped while it is open and armed again
    // once it closes.
    timerArmedInDialog = desktop.TickTimer().Armed();
    dialog.SetTime({1, 15, 0, 400});
    dialog.ClickOk();
  };
  Run([&](ScriptedDesktop& d) {
    settings().endlessCount = 4;
    // Menu entry 1 opens the same dialog as the S shortcut.
    d.ChooseMenuEntry(1);
    EXPECT_EQ(settings().start, "2006/06/04 01:15:00");
    EXPECT_EQ(settings().endlessCount, 0);
    EXPECT_EQ(d.ActionByKey('S').caption, "2006/06/04 01:15:00 スタート日時(&S)");
    EXPECT_EQ(d.Line().Bounds().width, 1440);
    EXPECT_TRUE(d.TickTimer().Armed());
  });
  EXPECT_FALSE(timerArmedInDialog);
}

// Now fills the pickers from the clock, milliseconds included. The first showing cancels and
// stores nothing; the second presses OK and stores the time without its 900 ms.
TEST_F(StartDialogTest, NowFillsThePickersAndOnlyOkStoresThem) {
  StoreStart("2006/06/04 01:00:00");
  int showing = 0;
  desktop.onStartDialog = [&](ScriptedStartDialog& dialog) {
    desktop.SetNow(At("2006/06/04 01:40:07", 900));
    dialog.ClickNow();
    EXPECT_EQ(dialog.GetDate(), (port::CalendarDate{2006, 6, 4}));
    EXPECT_EQ(dialog.GetTime(), (port::TimeOfDay{1, 40, 7, 900}));
    if (++showing == 1) {
      dialog.ClickCancel();
    } else {
      dialog.ClickOk();
    }
  };
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('S');
    EXPECT_EQ(settings().start, "2006/06/04 01:00:00");
    d.PressShortcut('S');
    EXPECT_EQ(settings().start, "2006/06/04 01:40:07");
  });
}

// A Start with a one-digit hour counts as changed: OK writes it back in full form and, like any
// stored change, zeroes the counter.
TEST_F(StartDialogTest, StartInAShortFormIsWrittenBackInFull) {
  StoreStart("2006/06/04 1:00:00");
  desktop.onStartDialog = [](ScriptedStartDialog& dialog) { dialog.ClickOk(); };
  Run([&](ScriptedDesktop& d) {
    settings().endlessCount = 4;
    d.PressShortcut('S');
    EXPECT_EQ(settings().start, "2006/06/04 01:00:00");
    EXPECT_EQ(settings().endlessCount, 0);
  });
}

// A Start whose date lacks leading zeros is not read as a date. The dialog never opens, one error
// quotes the part that failed, and the tick timer stays armed.
TEST_F(StartDialogTest, StartThatIsNoDateIsAnErrorAndTheDialogStaysShut) {
  StoreStart("2006/6/4 1:00:00");
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('S');
    EXPECT_TRUE(d.TickTimer().Armed());
  });
  EXPECT_EQ(desktop.StartDialog().Showings(), 0);
  ASSERT_EQ(desktop.errors.size(), 1u);
  EXPECT_EQ(desktop.errors[0].text, "'2006/6/4 1' は日付ではありません.");
}

// Run without a script only starts the program; the layout is read afterwards. The time picker
// ends at 200, 16 short of the 216 width, just as the date picker starts 16 in.
TEST_F(StartDialogTest, LayoutOfTheDialog) {
  Run();
  const port::StartDialogLayout& layout = desktop.StartDialog().Layout();
  EXPECT_EQ(layout.caption, "タイマー開始時間");
  EXPECT_EQ(layout.clientWidth, 216);
  EXPECT_EQ(layout.clientHeight, 88);
  EXPECT_EQ(layout.datePicker, (port::Bounds{16, 16, 96, 20}));
  EXPECT_EQ(layout.timePicker, (port::Bounds{128, 16, 72, 20}));
  EXPECT_EQ(layout.okButton, (port::Bounds{80, 48, 52, 24}));
  EXPECT_EQ(layout.cancelButton, (port::Bounds{144, 48, 52, 24}));
  EXPECT_EQ(layout.nowButton, (port::Bounds{16, 48, 52, 24}));
  EXPECT_EQ(layout.okCaption, "&OK");
  EXPECT_EQ(layout.cancelCaption, "&Cancel");
  EXPECT_EQ(layout.nowCaption, "&Now");
}

}  // namespace

}  // namespace morvane
