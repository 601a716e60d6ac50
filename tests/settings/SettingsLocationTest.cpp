/*
 * Tests where the settings file goes: beside the program when the process may create files there
 * or a file already exists, otherwise in a user folder given by a lookup callback. The fixture
 * makes a program folder and a fully open home under a temporary directory. An Unprivileged
 * object, held for a scope, makes the checks run as an ordinary user, so a read-only program
 * folder really refuses new files. LocateSettings and SettingsFile both take the program path and
 * the lookup; the tests count lookups and check that the user folder is made only on save.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "Unprivileged.h"
#include "Utf8Path.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

namespace morvane {

namespace fs = std::filesystem;

namespace {

// Read and enter for owner, group and others but no new entries, so only root may create files in
// a folder with these bits.
constexpr fs::perms ReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;

// A program folder, read-only or not, and a user's home that an ordinary
// user may fill.
class SettingsLocationTest : public testing::Test {
 protected:
  SettingsLocationTest() {
    fs::create_directory(Program());
    fs::create_directory(Home());
    // All permissions on home, so an unprivileged user can create .config under it.
    fs::permissions(Home(), fs::perms::all);
  }

  [[nodiscard]] fs::path Program() const { return dir_.Path() / "program"; }
  [[nodiscard]] fs::path Home() const { return dir_.Path() / "home"; }
  // What the lookups return in these tests; nothing creates it in advance.
  [[nodiscard]] fs::path UserFolder() const { return Home() / ".config" / "morvane"; }

  TempDir dir_;
};

TEST_F(SettingsLocationTest, BesideTheProgramWhereItCanBeOtherwiseInTheUserFolder) {
  struct Case {
    const char* name;
    bool readOnlyFolder;
    bool fileBeside;
    bool userFolderKnown;
    bool inUserFolder;
  };
  // For example the read-only install: no file beside, a folder that refuses files and a known
  // user folder put the file at UserFolder()/Morvane.ini after one lookup; when the lookup returns
  // an empty string the file stays beside the program.
  const Case cases[] = {
      {"portable: the folder takes files", false, false, true, false},
      {"a settings file already beside a read-only program", true, true, true, false},
      {"read-only install", true, false, true, true},
      {"read-only install, no user folder known", true, false, false, false},
  };
  for (const Case& c : cases) {
    const fs::path beside = Program() / "Morvane.ini";
    // Write permission is restored first so the previous case's file can be removed and, if the
    // case wants one, written again.
    fs::permissions(Program(), fs::perms::all);
    fs::remove(beside);
    if (c.fileBeside) WriteFileBytes(beside.string(), "[Morvane]\r\n");
    if (c.readOnlyFolder) fs::permissions(Program(), ReadOnlyFolder);

    // Held to the end of the loop body, so the location is decided as the ordinary user.
    const Unprivileged user;
    int lookups = 0;
    // The program path has no extension, yet the expected file is still Morvane.ini with section
    // Morvane.
    const SettingsLocation location = LocateSettings(PathToUtf8(Program() / "Morvane"), [&] {
      ++lookups;
      return c.userFolderKnown ? PathToUtf8(UserFolder()) : std::string();
    });
    const fs::path expected = c.inUserFolder ? UserFolder() / "Morvane.ini" : beside;
    EXPECT_EQ(location.iniFileName, PathToUtf8(expected)) << c.name;
    EXPECT_EQ(location.section, "Morvane") << c.name;
    EXPECT_EQ(location.inUserSettingsFolder, c.inUserFolder) << c.name;
    // Finding the user's folder can be costly, so a usable place beside the
    // program does not ask for it.
    EXPECT_EQ(lookups, c.readOnlyFolder && !c.fileBeside ? 1 : 0) << c.name;
  }
}

TEST_F(SettingsLocationTest, WithoutAWayToFindTheUserFolderTheFileStaysBesideTheProgram) {
  fs::permissions(Program(), ReadOnlyFolder);
  const Unprivileged user;
  // An empty function, rather than one returning an empty string, likewise keeps the file beside
  // the program.
  const SettingsLocation location = LocateSettings(PathToUtf8(Program() / "Morvane"), {});
  EXPECT_EQ(location.iniFileName, PathToUtf8(Program() / "Morvane.ini"));
  EXPECT_FALSE(location.inUserSettingsFolder);
}

TEST_F(SettingsLocationTest, InTheUserFolderTheNameAndSectionStillFollowTheProgramFile) {
  fs::permissions(Program(), ReadOnlyFolder);
  const Unprivileged user;
  // Name and section come from the program file name without its last extension: my.timer.exe
  // gives my.timer.ini and section my.timer.
  const SettingsLocation location = LocateSettings(PathToUtf8(Program() / "my.timer.exe"),
                                                   [&] { return PathToUtf8(UserFolder()); });
  EXPECT_EQ(location.iniFileName, PathToUtf8(UserFolder() / "my.timer.ini"));
  EXPECT_EQ(location.section, "my.timer");
  // A timer of another name goes where the program's own would.
  const SettingsLocation named = LocateSettings(PathToUtf8(Program() / "my.timer.exe"), "tea",
                                                [&] { return PathToUtf8(UserFolder()); });
  EXPECT_EQ(named.iniFileName, PathToUtf8(UserFolder() / "tea.ini"));
  EXPECT_EQ(named.section, "tea");
  EXPECT_TRUE(named.inUserSettingsFolder);
}

TEST_F(SettingsLocationTest, WritableMeansWhatTheProcessMayDoNotTheModeBits) {
  fs::permissions(Program(), ReadOnlyFolder);
  // Before Unprivileged the answer depends on the effective user.
  EXPECT_EQ(CanCreateFilesIn(Program()), geteuid() == 0) << "root writes past the mode bits";
  EXPECT_TRUE(CanCreateFilesIn(Home()));
  // A folder that does not exist takes no files.
  EXPECT_FALSE(CanCreateFilesIn(dir_.Path() / "missing"));
  const Unprivileged user;
  EXPECT_FALSE(CanCreateFilesIn(Program()));
  EXPECT_TRUE(CanCreateFilesIn(Home()));
}

TEST_F(SettingsLocationTest, TheUserFolderIsCreatedAtTheFirstSaveNotAtTheLoad) {
  fs::permissions(Program(), ReadOnlyFolder);
  {
    const Unprivileged user;
    // Loading finds no file in either place, so it gives the default period of 3600 and must not
    // create the user folder yet.
    SettingsFile settingsFile(PathToUtf8(Program() / "Morvane"),
                              [&] { return PathToUtf8(UserFolder()); });
    Settings settings = settingsFile.Load();
    EXPECT_EQ(settings.period, 3600);
    EXPECT_FALSE(fs::exists(Home() / ".config")) << "loading creates nothing";
    settings.period = 90;
    settingsFile.Save(settings);
  }
  const std::string written = ReadFileBytes((UserFolder() / "Morvane.ini").string());
  // The written file starts with the section header and uses CRLF line ends.
  EXPECT_EQ(written.substr(0, 11), "[Morvane]\r\n");
  EXPECT_NE(written.find("\r\nTimer=90\r\n"), std::string::npos) << written;
  EXPECT_FALSE(fs::exists(Program() / "Morvane.ini"));
}

}  // namespace

}  // namespace morvane
