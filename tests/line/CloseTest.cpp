// Every way the line window closes.
#include <filesystem>

#include "ProgramFixture.h"
#include "line/LineTimer.h"

namespace morvane {

namespace {

TEST_F(ProgramTest, FailedSaveAtTheCloseIsShownAndTheProgramStillEnds) {
  // A folder in the file's place cannot be written by any user, root included.
  std::filesystem::create_directory(IniPath());
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('E');
    d.PressShortcut('X');
    d.FireTimer();
  });
  ASSERT_EQ(desktop.errors.size(), 1u);
  EXPECT_EQ(desktop.errors[0].title, "Morvane");
  EXPECT_EQ(desktop.errors[0].text, IniPath() + " に書き込めません.");
  EXPECT_TRUE(std::filesystem::is_directory(IniPath()));
  EXPECT_TRUE(desktop.Line().Closed());
}

TEST_F(ProgramTest, EndingSessionSavesTheSettingsAndTheLineGoesOn) {
  Run([this](ScriptedDesktop& d) {
    d.PressShortcut('D');
    d.Line().Events().SessionEnding();  // then cancelled
    EXPECT_EQ(Stored("VectorTrue"), "0");
    d.PressShortcut('D');
    d.FireTimer();
    EXPECT_FALSE(d.Line().Closed());
  });
  EXPECT_EQ(Stored("VectorTrue"), "1");
}

TEST_F(ProgramTest, LastOfTwoCopiesToSaveKeepsItsChangesAndTheOthersUntouchedKeys) {
  WriteSettings({{"Start", "2026/12/15 10:00:00"}, {"HorizontalTrue", "1"}, {"Top", "100"}});
  Run([this](ScriptedDesktop& d) {
    d.PressShortcut('Z');
    // Meanwhile another copy of the program saved its own changes.
    WriteSettings({{"Start", "2026/12/15 10:05:00"},
                   {"HorizontalTrue", "1"},
                   {"Top", "555"},
                   {"Timer", "1800"}});
  });
  EXPECT_EQ(Stored("HorizontalTrue"), "0");
  EXPECT_EQ(Stored("Start"), "2026/12/15 10:05:00");
  EXPECT_EQ(Stored("Top"), "555");
  EXPECT_EQ(Stored("Timer"), "1800");
  EXPECT_EQ(Stored("Color"), "255") << "a key the file lacks is still written";
}

TEST_F(ProgramTest, LoopThatEndsWithoutAClosedWindowStillSaves) {
  // A desktop whose loop ends by itself (the toolkit quit) must not lose settings.
  struct QuittingDesktop : ScriptedDesktop {
    void RunMessageLoop() override { loop(); }
    std::function<void()> loop;
  } quitting;
  quitting.programFilePath = desktop.programFilePath;
  quitting.SetNow(desktop.NowMSecs());
  Program program(quitting, quitting.remote, OwnTimer(quitting));
  quitting.loop = [&] { PeriodModelTestAccess::Values(program.Line().Model()).top = 555; };
  program.Run();
  EXPECT_EQ(Stored("Top"), "555");
  EXPECT_TRUE(program.Line().Closed());
}

}  // namespace

}  // namespace morvane
