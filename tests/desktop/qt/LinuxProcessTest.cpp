// The program finds its files and reads its command line without Qt, as Qt
// did before it: the same words, the same settings and runtime folders, the
// same program file, whatever the environment holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <optional>
#include <string>

#include "LinuxProcess.h"
#include "TempDir.h"

namespace morvane {

namespace {

// Sets a variable for the test's time (nullopt: unset), and puts it back.
class ScopedVariable {
 public:
  // The old value is read before the new one is applied, so the destructor restores it, or unsets
  // the variable if it was unset. Only the pointer is kept in name_, so the name must outlive the
  // object; the string literals used here do.
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  ~ScopedVariable() { Apply(old_); }
  // Copying is barred so that the saved value is restored once only.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

// QFile::encodeName turns a Qt path into local 8-bit file-name bytes, comparable with the
// std::string paths under test.
std::string Qt(const QString& path) { return QFile::encodeName(path).toStdString(); }

// For each word, ArgumentText must give what QString::fromLocal8Bit gives, including the empty,
// malformed, cut-short and mark-led words. None of the words holds a NUL, so c_str() passes each
// one whole.
TEST(LinuxProcessTest, ArgumentsReadAsQtReadThem) {
  const std::string words[] = {
      "plain",
      "--period",
      "時間",
      "\xF0\x9F\x98\x80",  // whole
      "\xFF",
      "a\xC3",
      "\xE2\x82",
      "\xE2\x82\x41",  // cut short
      "\xED\xA0\x80",
      "\xC0\x80",
      "\xF4\x90\x80\x80",  // never UTF-8
      "\xE2\x82\xAC\xFF\xFE",
      "\xEF\xBB\xBF\x31\x38\x30",  // a byte-order mark before "180"
      "",
      "\x80\x80\x80",
  };
  for (const std::string& word : words) {
    EXPECT_EQ(linuxprocess::ArgumentText(word), QString::fromLocal8Bit(word.c_str()).toStdString())
        << "word: " << ::testing::PrintToString(word);
  }
}

// Each case sets or unsets HOME and XDG_CONFIG_HOME, including empty, relative and unnormalised
// values. The settings folder must equal Qt's generic config location with "/morvane" appended.
// Both ScopedVariables end with each pass, so every case starts from the environment as it was.
TEST(LinuxProcessTest, SettingsFolderAsQtsGenericConfigLocation) {
  struct Case {
    std::optional<std::string> home;
    std::optional<std::string> configHome;
  };
  const Case cases[] = {
      {.home = "/home/ann", .configHome = std::nullopt},
      {.home = "/home/ann", .configHome = ""},
      {.home = "/home/ann", .configHome = "/srv/config"},
      {.home = "/home/ann", .configHome = "/a//b/"},
      {.home = "/home/ann", .configHome = "relative"},
      {.home = "/tmp//x/../y/", .configHome = std::nullopt},
      {.home = "/home/./ann/..", .configHome = std::nullopt},
      {.home = "/../..", .configHome = std::nullopt},
      {.home = "rel/../../x/", .configHome = std::nullopt},
      {.home = "", .configHome = std::nullopt},
      {.home = std::nullopt, .configHome = std::nullopt},
  };
  for (const Case& c : cases) {
    const ScopedVariable home("HOME", c.home);
    const ScopedVariable config("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(
        linuxprocess::UserSettings(),
        Qt(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) + "/morvane")
        << "HOME " << c.home.value_or("(unset)") << ", XDG_CONFIG_HOME "
        << c.configHome.value_or("(unset)");
  }
}

// With XDG_RUNTIME_DIR unset, RuntimeFolder must match Qt's runtime location for a plain TMPDIR,
// one ending in "//./" and an unset one. The folder it returns must exist. Once the variable names
// an existing folder, its value comes back as it stands.
TEST(LinuxProcessTest, RuntimeFolderAsQtsRuntimeLocation) {
  const TempDir dir;
  const std::string runtime = dir.File("runtime");
  // Made owner-only, 0700, before XDG_RUNTIME_DIR is pointed at it at the end.
  mkdir(runtime.c_str(), 0700);
  const std::optional<std::string> temporaries[] = {dir.Path().string(),
                                                    dir.Path().string() + "//./", std::nullopt};
  for (const std::optional<std::string>& temporary : temporaries) {
    const ScopedVariable unset("XDG_RUNTIME_DIR", std::nullopt);
    const ScopedVariable tmp("TMPDIR", temporary);
    const std::string ours = linuxprocess::RuntimeFolder();
    EXPECT_TRUE(std::filesystem::is_directory(ours)) << ours;
    EXPECT_EQ(ours, Qt(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)))
        << "TMPDIR " << temporary.value_or("(unset)");
  }
  const ScopedVariable set("XDG_RUNTIME_DIR", runtime);
  EXPECT_EQ(linuxprocess::RuntimeFolder(), runtime);
}

// The program file is the running test binary's own path as Qt reports it.
TEST(LinuxProcessTest, ProgramFileAsQtsApplicationFilePath) {
  EXPECT_EQ(linuxprocess::ProgramFile(), Qt(QCoreApplication::applicationFilePath()));
}

}  // namespace

}  // namespace morvane
