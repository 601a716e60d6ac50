// Which timer a command line names: the names it takes, where the name is
// taken off the command line, and what follows from it.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "app/TimerIdentity.h"
#include "text/Texts.h"

namespace morvane {

namespace {

// Lengths 1 and 32 pass while 0 and 33 fail. Dots, slashes, backslashes, a drive colon, spaces,
// line ends and bytes outside ASCII are all refused, so no accepted name carries a path part or an
// extension. Each case's label is streamed after its check, so a failure names the case.
TEST(TimerIdentityTest, ANameIsOneTo32AsciiLettersDigitsHyphensOrUnderscores) {
  const struct {
    const char* name;
    std::string text;
    bool good;
  } cases[] = {
      {"a word", "tea", true},
      {"one letter", "a", true},
      {"every kind of character", "Tea_Time-25", true},
      {"digits only", "1500", true},
      {"32 characters", std::string(32, 'x'), true},
      {"empty", "", false},
      {"33 characters", std::string(33, 'x'), false},
      {"the folder above", "..", false},
      {"this folder", ".", false},
      {"an extension", "tea.ini", false},
      {"a slash", "a/b", false},
      {"a backslash", "a\\b", false},
      {"a drive", "C:tea", false},
      {"a space inside", "green tea", false},
      {"a space in front", " tea", false},
      {"a line end", "tea\n", false},
      {"a letter outside ASCII", "th\xC3\xA9", false},
      {"Japanese", "\xE3\x81\x8A\xE8\x8C\xB6", false},
      {"a NUL", std::string("tea\0x", 5), false},
  };
  // The NUL case is built with an explicit length of 5, so IsTimerName must look at every byte of
  // the std::string instead of stopping at the NUL as a C string would.
  for (const auto& c : cases) EXPECT_EQ(IsTimerName(c.text), c.good) << c.name;
}

// TakeTimerName takes only a "--name NAME" pair at the very front and hands everything after it on
// unchanged in rest. On an error, name is nullopt, rest is empty and error holds the user's text.
// A "--name" found later, or a second one, is an error, while a line led by a bare number passes
// through whole, "--name" included.
TEST(TimerIdentityTest, OnlyALeadingNameIsTakenOffAndTheRestKeepsItsMeaning) {
  using texts::commandLine::BadName;
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> timer;
    std::vector<std::string> rest;
    // Empty when the arguments were accepted.
    std::string error;
  } cases[] = {
      {"nothing", {}, std::nullopt, {}, ""},
      {"the period of old", {"180"}, std::nullopt, {"180"}, ""},
      {"a name and the period of old", {"--name", "tea", "180"}, "tea", {"180"}, ""},
      {"a name alone", {"--name", "tea"}, "tea", {}, ""},
      {"a name and a command", {"--name", "tea", "--period", "90"}, "tea", {"--period", "90"}, ""},
      {"a name without one", {"--name"}, std::nullopt, {}, texts::commandLine::NameNeedsName},
      {"a name that is a path", {"--name", "../x"}, std::nullopt, {}, BadName("../x")},
      {"an empty name", {"--name", "", "180"}, std::nullopt, {}, BadName("")},
      {"a name after a command",
       {"--period", "90", "--name", "tea"},
       std::nullopt,
       {},
       texts::commandLine::NameComesFirst},
      {"a second name",
       {"--name", "a", "--name", "b"},
       std::nullopt,
       {},
       "'--name NAME' comes first"},
      // The command line of old ignores what follows its number, as before.
      {"words after the period of old",
       {"180", "--name", "tea"},
       std::nullopt,
       {"180", "--name", "tea"},
       ""},
  };
  for (const auto& c : cases) {
    const NamedArguments named = TakeTimerName(c.arguments);
    EXPECT_EQ(named.name, c.timer) << c.name;
    EXPECT_EQ(named.rest, c.rest) << c.name;
    EXPECT_EQ(named.error, c.error) << c.name;
  }
}

// With a name, the title, tray name, settings section and ini file beside the program all take
// that name. The address then equals the one a program file of that name in the same folder would
// get, so naming a timer and renaming a copy reach the same timer.
TEST(TimerIdentityTest, ANamedTimerIsWhatACopyOfTheProgramUnderThatNameWouldBe) {
  const TempDir dir;
  const std::string program = dir.File("Morvane");
  // Without a name, everything comes from the program file: its file name as title, no tray name,
  // and an ini file of the same name beside it.
  const TimerIdentity own = IdentifyTimer(program, std::nullopt, {});
  EXPECT_EQ(own.title, "Morvane");
  EXPECT_EQ(own.trayName, "");
  EXPECT_EQ(own.settings.iniFileName, dir.File("Morvane.ini"));

  const TimerIdentity tea = IdentifyTimer(program, "tea", {});
  EXPECT_EQ(tea.title, "tea");
  EXPECT_EQ(tea.trayName, "tea");
  EXPECT_EQ(tea.settings.iniFileName, dir.File("tea.ini"));
  EXPECT_EQ(tea.settings.section, "tea");
  EXPECT_NE(tea.address, own.address);
  // The same file and section as a copy renamed "tea": one timer, one address.
  EXPECT_EQ(tea.address, IdentifyTimer(dir.File("tea"), std::nullopt, {}).address);
  // "Morvane" named is the program's own timer.
  EXPECT_EQ(IdentifyTimer(program, "Morvane", {}).address, own.address);
  // Case counts as the file names' case does: here two files, two timers.
  EXPECT_NE(IdentifyTimer(program, "Tea", {}).address, tea.address);
  // "Tea" gives Tea.ini beside tea.ini, so the name's letters keep their case in the file name
  // rather than being folded.
  EXPECT_EQ(IdentifyTimer(program, "Tea", {}).settings.iniFileName, dir.File("Tea.ini"));
}

}  // namespace

}  // namespace morvane
