// The version message and the help file.
#include "ProgramFixture.h"

namespace morvane {

namespace {

TEST_F(ProgramTest, VersionMessageHoldsTheTimerWhileItIsOpen) {
  bool armedDuringMessage = true;
  // Records whether the tick timer is armed while the message box is open.
  desktop.onMessage = [&] { armedDuringMessage = desktop.TickTimer().Armed(); };
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('V');
    EXPECT_TRUE(d.TickTimer().Armed());
  });
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].title, "Morvane");
  EXPECT_EQ(desktop.messages[0].text,
            "\"Morvane.exe\"  version 2.0\r\n\r\nCopyright (C) 2006 Morvane developers");
  EXPECT_FALSE(armedDuringMessage);
}

TEST_F(ProgramTest, HelpOpensTheFileBesideTheProgramOrSaysItIsMissing) {
  // The title is the program's name up to its first dot, hence "My", and the help file is looked
  // for in the same folder.
  desktop.programFilePath = dir.File("My.Timer.bin");
  const std::string helpPath = dir.File("Morvane20.txt");
  bool armedDuringMessage = false;
  desktop.onMessage = [&] { armedDuringMessage = desktop.TickTimer().Armed(); };
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('H');
    WriteFileBytes(helpPath, "help");
    // Menu entry 27 is the help command, so this second try finds the file and opens it without a
    // message.
    d.ChooseMenuEntry(27);
  });
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].title, "My");
  EXPECT_EQ(desktop.messages[0].text, "\"" + helpPath + "\" is nothing.");
  EXPECT_TRUE(armedDuringMessage) << "help does not pause the line";
  EXPECT_EQ(desktop.openedDocuments, std::vector<std::string>{helpPath});
}

}  // namespace

}  // namespace morvane
