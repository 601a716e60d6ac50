// Where the program keeps its settings: beside itself where it can write
// them, otherwise in the user's settings folder, which its version message
// then names.
#include <filesystem>

#include "ProgramFixture.h"
#include "Unprivileged.h"
#include "Utf8Path.h"

namespace morvane {

namespace fs = std::filesystem;

namespace {

// The test runs twice, once with the program folder writable and once with its write bits removed,
// each time pressing E, V and X in turn. The settings must land in exactly one place. The version
// message adds a line naming the settings file only when that file is in the user's folder.
TEST(UserSettings, SettingsGoWhereTheProgramCanWriteThemAndTheVersionSaysWhere) {
  const std::string versionAndNotice =
      "\"Morvane.exe\"  version 2.0\r\n\r\nCopyright (C) 2006 Morvane developers";
  for (const bool readOnlyInstall : {false, true}) {
    const TempDir dir;
    const fs::path program = dir.Path() / "program";
    const fs::path home = dir.Path() / "home";
    const fs::path userIni = home / ".config" / "morvane" / "Morvane.ini";
    for (const fs::path& folder : {program, home}) {
      fs::create_directory(folder);
      // Both folders start fully open, so only the removal below decides whether the program may
      // write beside itself.
      fs::permissions(folder, fs::perms::all);
    }
    if (readOnlyInstall) {
      fs::permissions(program,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
    ScriptedDesktop desktop;
    desktop.SetNow(At("2026/12/15 10:15:00"));
    desktop.programFilePath = PathToUtf8(program / "Morvane");
    // Only home exists at this point; .config and morvane under it do not, so the read-only run
    // needs the folder created before the ini can be written there.
    desktop.userSettingsFolder = PathToUtf8(userIni.parent_path());
    desktop.script = [](ScriptedDesktop& d) {
      d.PressShortcut('E');
      d.PressShortcut('V');
      d.PressShortcut('X');
    };
    {
      const Unprivileged user;
      RunProgram(desktop, desktop.remote, OwnTimer(desktop), {});
    }

    // In the portable run, not even home/.config may appear; in the read-only run, no ini may
    // appear beside the program.
    const fs::path written = readOnlyInstall ? userIni : program / "Morvane.ini";
    const fs::path untouched = readOnlyInstall ? program / "Morvane.ini" : home / ".config";
    const std::string name = readOnlyInstall ? "read-only install" : "portable";
    // gtest builds the streamed message only when the check fails, so errors[0] is read only when
    // there is an error.
    EXPECT_TRUE(desktop.errors.empty()) << name << ": " << desktop.errors[0].text;
    ASSERT_EQ(desktop.messages.size(), 1u) << name;
    EXPECT_EQ(desktop.messages[0].text,
              readOnlyInstall ? versionAndNotice + "\r\n\r\n設定ファイル: " + PathToUtf8(userIni)
                              : versionAndNotice)
        << name;
    // The key is searched with a CRLF on each side, so it matches only a whole line and only with
    // the CRLF line ends the file is written with.
    EXPECT_NE(ReadFileBytes(written.string()).find("\r\nEndlessTrue=0\r\n"), std::string::npos)
        << name << ": settings not in " << written;
    EXPECT_FALSE(fs::exists(untouched)) << name;
  }
}

}  // namespace

}  // namespace morvane
