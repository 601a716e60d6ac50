// A save killed at any moment leaves the settings file whole: the old
// content or the new one, never a mix, and the next save clears away what
// the killed one left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "AsUser.h"
#include "TempDir.h"
#include "settings/SettingsFile.h"

namespace morvane {

namespace fs = std::filesystem;

namespace {

// Another section of 64 KiB makes each save write that much.
const std::string Bulk = "[Other]\r\nData=" + std::string(1 << 16, 'b') + "\r\n";

// The settings A or B: two keys that differ between them.
void Choose(Settings& settings, bool a) {
  settings.endMessage = std::string(a ? 3000 : 2000, a ? 'A' : 'B');
  settings.period = a ? 111 : 2222;
}

void Save(const std::string& program, bool a) {
  SettingsFile settingsFile(program);
  Settings settings = settingsFile.Load();
  Choose(settings, a);
  settingsFile.Save(settings);
}

// Saves B and A in turn until killed, as a program would at each close;
// tells `started` once it is loaded and about to save.
[[noreturn]] void SaveForever(const std::string& program, int started) {
  SettingsFile settingsFile(program);
  Settings settings = settingsFile.Load();
  (void)::write(started, "s", 1);
  for (bool a = false;; a = !a) {
    Choose(settings, a);
    settingsFile.Save(settings);
  }
}

int Temporaries(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != "Morvane.ini") ++count;
  }
  return count;
}

TEST(CrashSafetyTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
  const bool switchUsers = CanActAsOtherUsers();
  const User self = CurrentUser();
  std::mt19937 random(20261215);
  for (const User* user : {&Root, &Nobody, &self}) {
    if (switchUsers == (user == &self)) continue;
    TempDir dir;
    const fs::path folder = dir.Path() / "program";
    fs::create_directory(folder);
    const fs::path ini = folder / "Morvane.ini";
    const std::string program = folder / "Morvane.exe";
    WriteFileBytes(ini, Bulk);
    Save(program, false);
    const std::string FileB = ReadFileBytes(ini);
    const auto began = std::chrono::steady_clock::now();
    Save(program, true);
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - began)
                              .count();
    const std::string FileA = ReadFileBytes(ini);
    if (switchUsers) {
      ASSERT_EQ(::chown(folder.c_str(), user->uid, user->gid), 0);
      ASSERT_EQ(::chown(ini.c_str(), user->uid, user->gid), 0);
    }
    constexpr int Kills = 250;
    int killedWithTemporary = 0;
    for (int kill = 0; kill < Kills; ++kill) {
      int started[2];
      ASSERT_EQ(::pipe(started), 0);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        if (user != &self && (::setgid(user->gid) != 0 || ::setuid(user->uid) != 0)) ::_exit(2);
        try {
          SaveForever(program, started[1]);
        } catch (...) {
          ::_exit(3);
        }
      }
      ::close(started[1]);
      char byte = 0;
      (void)::read(started[0], &byte, 1);
      ::close(started[0]);
      // Anywhere in the first two saves (or just after them, when the child
      // saves faster than the parent did).
      std::this_thread::sleep_for(std::chrono::microseconds(random() % (2 * saveTime + 1)));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status))
          << user->name << ": the saving child failed, status " << status;
      const std::string content = ReadFileBytes(ini);
      ASSERT_TRUE(content == FileA || content == FileB)
          << user->name << ", kill " << kill << ": a file of " << content.size() << " bytes";
      if (Temporaries(folder) == 0) continue;
      ++killedWithTemporary;

      // The next save, by the same user, finds the file whole and clears
      // away what the killed one left.
      const std::string next = RunAs(*user, [&] {
        Save(program, true);
        return std::string("saved");
      });
      ASSERT_EQ(next, "saved") << user->name << ", kill " << kill;
      ASSERT_EQ(ReadFileBytes(ini), FileA) << user->name << ", kill " << kill;
      ASSERT_EQ(Temporaries(folder), 0) << user->name << ", kill " << kill;
    }
    std::cout << user->name << ": " << Kills << " kills, " << killedWithTemporary
              << " of them inside a save's temporary file (a save takes " << saveTime << " us)\n";
    // Kills that never hit a save's writing would prove nothing.
    EXPECT_GT(killedWithTemporary, 0) << user->name;
  }
}

}  // namespace

}  // namespace morvane
