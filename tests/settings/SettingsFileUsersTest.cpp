// The settings file on real files, saved by root and by an unprivileged user
// (nobody), in folders and files of either owner: what the process may
// really do decides, never the permission bits alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "AsUser.h"
#include "FileSizeLimit.h"
#include "TempDir.h"
#include "settings/SettingsFile.h"

namespace morvane {

namespace fs = std::filesystem;

namespace {

// All fifteen keys, so that a save changes only the period.
std::string FileWithPeriod(const std::string& timer) {
  // Every line ends in CRLF and a leading comment line is included, so comparing the saved bytes
  // with New also checks that the save keeps the comment, the key order and the line endings.
  return "; kept\r\n[Morvane]\r\nStart=2026/12/15 10:00:00\r\nTimer=" + timer +
         "\r\nHorizontalTrue=1\r\nVectorTrue=1\r\nDialogMessageTrue=0\r\nDialogMessage=m\r\n"
         "Width=1\r\nHeight=1\r\nTop=7\r\nLeft=100\r\nEndlessTrue=1\r\nEndlessCounter=0\r\n"
         "ContinueTrue=1\r\nColor=255\r\nIconTrue=1\r\n";
}
// Old and New differ only in the Timer value (3600 against 60), so a successful save of period 60
// must turn Old into exactly New.
const std::string Old = FileWithPeriod("3600");
const std::string New = FileWithPeriod("60");
// Returned by SavePeriod60 when the save goes through; where a save is refused the tests expect
// the refusal message naming the file instead, so comparing the result tells the two apart.
const std::string Saved = "saved";

// Loads the settings beside program, sets the period to 60 s and saves.
std::string SavePeriod60(const std::string& program) {
  // The settings file is found from the program path, so a program at folder/Morvane.exe reads and
  // writes folder/Morvane.ini.
  SettingsFile settingsFile(program);
  Settings settings = settingsFile.Load();
  settings.period = 60;
  settingsFile.Save(settings);
  return Saved;
}

// An owner and permission bits that Make applies; owner points at Root or Nobody.
struct Owned {
  const User* owner;
  mode_t mode;
};

struct FileState {
  std::string bytes;
  // Taken from lstat, so a link is described by itself rather than by its target; a changed inode
  // tells a replacement from an in-place rewrite.
  ino_t inode = 0;
  uid_t owner = 0;
  mode_t mode = 0;
};

std::optional<FileState> StateOf(const fs::path& path) {
  struct stat info {};
  // nullopt when nothing is at the path, which lets refused cases check that no file appeared.
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
  // type.
  return FileState{ReadFileBytes(path), info.st_ino, info.st_uid, info.st_mode & 07777};
}

void Make(const fs::path& path, const Owned& owned) {
  // An ASSERT in a void helper returns only from Make, so the caller goes on after a failed setup;
  // the streamed path shows which setup failed.
  ASSERT_EQ(::chown(path.c_str(), owned.owner->uid, owned.owner->gid), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), owned.mode), 0) << path;
}

int OtherEntries(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    // Any entry but the settings file and one named link counts, so a temporary left by the save
    // makes this non-zero.
    if (name != "Morvane.ini" && name != "link") ++count;
  }
  return count;
}

class SettingsFileUsersTest : public testing::Test {
 protected:
  void SetUp() override {
    // Returning here runs the test body; GTEST_SKIP or GTEST_FAIL in SetUp keeps it from running.
    if (CanActAsOtherUsers()) return;
    // Under CI and scripts/test.sh a skip would pass the run with these cases unchecked.
    if (std::getenv("CI") || std::getenv("MORVANE_E2E_REQUIRED")) {
      GTEST_FAIL() << "needs root to make files of other users";
    }
    GTEST_SKIP() << "needs root to make files of other users";
  }

  // Each run makes its own numbered subfolder here, so no two runs share files.
  TempDir dir_;
};

// Replaced means a new inode, InPlace the same inode, Refused everything as before, and Created a
// file where none was.
enum class Outcome { Replaced, InPlace, Refused, Created };

const char* Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Replaced: return "replaced";
    case Outcome::InPlace: return "rewritten in place";
    case Outcome::Refused: return "refused";
    case Outcome::Created: return "created";
  }
  // Reached only for a value outside the four enumerators, since each of them returns in the
  // switch.
  return "?";
}

TEST_F(SettingsFileUsersTest, WhatEachUserMaySaveAndHow) {
  struct Case {
    const char* name;
    Owned folder;
    // nullopt means no settings file exists before the save.
    std::optional<Owned> file;
    Outcome asRoot;
    Outcome asNobody;
  };
  // For example, a root-owned 0666 file in a root 0755 folder: nobody may write the file but not
  // add a temporary beside it, so it must rewrite in place, while root creates files past the mode
  // bits and replaces.
  const Case cases[] = {
      {"writable file in a locked folder",
       {&Root, 0755},
       Owned{&Root, 0666},
       Outcome::Replaced,
       Outcome::InPlace},
      {"foreign 0644 file in an open folder",
       {&Root, 0777},
       Owned{&Root, 0644},
       Outcome::Replaced,
       Outcome::Refused},
      {"own read-only file",
       {&Nobody, 0755},
       Owned{&Nobody, 0444},
       Outcome::Replaced,
       Outcome::Refused},
      {"own file and folder",
       {&Nobody, 0755},
       Owned{&Nobody, 0640},
       Outcome::Replaced,
       Outcome::Replaced},
      {"others' writable file in a sticky folder",
       {&Root, 01777},
       Owned{&Root, 0666},
       Outcome::Replaced,
       Outcome::InPlace},
      {"no file, locked folder", {&Root, 0755}, std::nullopt, Outcome::Created, Outcome::Refused},
      {"no file, open folder", {&Root, 0777}, std::nullopt, Outcome::Created, Outcome::Created},
  };
  int number = 0;
  for (const auto& c : cases) {
    // Every case runs once per user in a fresh folder, giving fourteen folders numbered 1 to 14.
    for (const User* user : {&Root, &Nobody}) {
      const Outcome expected = user == &Root ? c.asRoot : c.asNobody;
      const std::string what = std::string(c.name) + ", as " + user->name;
      const fs::path folder = dir_.Path() / std::to_string(++number);
      fs::create_directory(folder);
      const fs::path ini = folder / "Morvane.ini";
      if (c.file) {
        WriteFileBytes(ini, Old);
        Make(ini, *c.file);
      }
      // The folder gets its owner and mode only after the file is in place.
      Make(folder, c.folder);
      const std::optional<FileState> before = StateOf(ini);

      const std::string result = RunAs(*user, [&] { return SavePeriod60(folder / "Morvane.exe"); });

      const std::optional<FileState> after = StateOf(ini);
      // Checked for refused saves too: no temporary may stay in the folder.
      EXPECT_EQ(OtherEntries(folder), 0) << what << ": a temporary file is left";
      if (expected == Outcome::Refused) {
        // A refusal must name the file it could not write and leave its presence, bytes, inode,
        // owner and mode unchanged.
        EXPECT_EQ(result, ini.string() + " に書き込めません") << what;
        EXPECT_EQ(after.has_value(), before.has_value()) << what;
        if (before && after) {
          EXPECT_EQ(after->bytes, before->bytes) << what;
          EXPECT_EQ(after->inode, before->inode) << what;
          EXPECT_EQ(after->owner, before->owner) << what;
          EXPECT_EQ(after->mode, before->mode) << what;
        }
        continue;
      }
      EXPECT_EQ(result, Saved) << what << " should be " << Name(expected);
      ASSERT_TRUE(after) << what;
      if (expected == Outcome::Created) {
        // A created file has no Old to compare with, so only its Timer line is looked for.
        EXPECT_NE(after->bytes.find("\r\nTimer=60\r\n"), std::string::npos) << what;
        continue;
      }
      EXPECT_EQ(after->bytes, New) << what;
      // A replacement must carry over owner and mode: root replacing nobody's 0640 file in case
      // four leaves it owned by nobody with mode 0640.
      EXPECT_EQ(after->owner, before->owner) << what << ": owner kept";
      EXPECT_EQ(after->mode, before->mode) << what << ": mode kept";
      if (expected == Outcome::InPlace) {
        EXPECT_EQ(after->inode, before->inode) << what << " should be " << Name(expected);
      } else {
        EXPECT_NE(after->inode, before->inode) << what << " should be " << Name(expected);
      }
    }
  }
}

TEST_F(SettingsFileUsersTest, ALinkIsWrittenThroughToItsFile) {
  struct Case {
    const char* name;
    mode_t targetFolderMode;
    bool replaced;  // or rewritten in place, unless root, who may write any folder
  };
  // In the locked case the store is 0555, so nobody cannot put a temporary beside the target and
  // must rewrite it in place; root still replaces.
  const Case cases[] = {{"open folder", 0755, true}, {"locked folder", 0555, false}};
  int number = 0;
  for (const auto& c : cases) {
    for (const User* user : {&Root, &Nobody}) {
      const std::string what = std::string(c.name) + ", as " + user->name;
      // The link and its target live in separate folders, so a temporary put beside the link would
      // be in the wrong place.
      const fs::path home = dir_.Path() / ("home" + std::to_string(++number));
      const fs::path store = dir_.Path() / ("store" + std::to_string(number));
      fs::create_directories(home);
      fs::create_directories(store);
      const fs::path target = store / "real.ini";
      WriteFileBytes(target, Old);
      fs::create_symlink(target, home / "Morvane.ini");
      for (const fs::path& path : {home, store, target}) Make(path, {user, 0755});
      // chown follows links, so Make would only reach the target; lchown gives the link itself to
      // the user.
      ASSERT_EQ(::lchown((home / "Morvane.ini").c_str(), user->uid, user->gid), 0);
      Make(target, {user, 0644});
      // The store's final mode is set after its contents are in place.
      Make(store, {user, c.targetFolderMode});
      const ino_t inode = StateOf(target)->inode;

      EXPECT_EQ(RunAs(*user, [&] { return SavePeriod60(home / "Morvane.exe"); }), Saved) << what;

      EXPECT_TRUE(fs::is_symlink(home / "Morvane.ini")) << what;
      EXPECT_EQ(ReadFileBytes(target), New) << what;
      // The inode changes exactly when replacement is expected: an open store for either user, or
      // any case as root.
      EXPECT_EQ(StateOf(target)->inode != inode, c.replaced || user == &Root) << what;
      // Only real.ini stays in the store, so no temporary is left beside the target.
      EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()), 1) << what;
    }
  }
}

// A file that could not be read when the program started is never written:
// the settings it holds were never loaded.
TEST_F(SettingsFileUsersTest, AFileUnreadableAtLaunchIsNeverWritten) {
  struct Case {
    const char* name;
    // lock runs before the file is loaded and unlock before the save; rootReads says whether root
    // can still load the file while it is locked.
    std::function<void(const fs::path&)> lock;
    std::function<void(const fs::path&)> unlock;
    bool rootReads;
  };
  const Case cases[] = {
      {"no read permission", [](const fs::path& ini) { fs::permissions(ini, fs::perms::none); },
       [](const fs::path& ini) {
         fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write);
       },
       true},
      {"a folder in its place",
       [](const fs::path& ini) {
         fs::rename(ini, ini.string() + ".aside");
         fs::create_directory(ini);
       },
       [](const fs::path& ini) {
         fs::remove(ini);
         fs::rename(ini.string() + ".aside", ini);
       },
       false},
  };
  int number = 0;
  for (const auto& c : cases) {
    for (const User* user : {&Root, &Nobody}) {
      const std::string what = std::string(c.name) + ", as " + user->name;
      const fs::path folder = dir_.Path() / std::to_string(++number);
      fs::create_directory(folder);
      const fs::path ini = folder / "Morvane.ini";
      WriteFileBytes(ini, Old);
      Make(ini, {user, 0644});
      Make(folder, {user, 0755});
      // Started while the file cannot be read; closed once it can.
      const std::string result = RunAs(*user, [&] {
        // The file is locked before SettingsFile is built and loaded and unlocked before Save, so
        // only its state at load time can stop the save.
        c.lock(ini);
        SettingsFile settingsFile((folder / "Morvane.exe").string());
        Settings settings = settingsFile.Load();
        c.unlock(ini);
        settings.period = 60;
        settingsFile.Save(settings);
        return Saved;
      });
      // Only root in the permission case loaded the file: root reads despite mode none, while a
      // folder in the file's place loads for nobody.
      const bool readAtLaunch = user == &Root && c.rootReads;
      EXPECT_EQ(result, readAtLaunch ? Saved : ini.string() + " に書き込めません") << what;
      EXPECT_EQ(ReadFileBytes(ini), readAtLaunch ? New : Old) << what;
    }
  }
}

// A disk that fills up half way through an in-place rewrite (here the file
// size limit) leaves the file as it was.
TEST_F(SettingsFileUsersTest, AFailedRewriteInPlaceLeavesTheFileAsItWas) {
  const fs::path folder = dir_.Path() / "locked";
  fs::create_directory(folder);
  const fs::path ini = folder / "Morvane.ini";
  WriteFileBytes(ini, Old);
  Make(ini, {&Root, 0666});
  Make(folder, {&Root, 0755});
  // As nobody, a root-owned 0666 file in a root 0755 folder can only be rewritten in place, the
  // path this test makes fail.
  const std::string result = RunAs(Nobody, [&] {
    SettingsFile settingsFile((folder / "Morvane.exe").string());
    Settings settings = settingsFile.Load();
    // The 10000-character message makes the new contents far larger than the 1024-byte limit set
    // just before the save, so the rewrite fails partway.
    settings.endMessage = std::string(10000, 'x');
    const FileSizeLimit limit(1024);
    settingsFile.Save(settings);
    return Saved;
  });
  EXPECT_EQ(result, ini.string() + " に書き込めません");
  // Even after a partial rewrite, the file must hold the old bytes again.
  EXPECT_EQ(ReadFileBytes(ini), Old);
}

}  // namespace

}  // namespace morvane
