/*
 * Tests reading of flags and the Update calls, which write a key only when the file does not
 * already hold the value as read. A held value keeps its spelling, while a missing, unreadable or
 * different one is written anew. Each case runs one update on a fresh IniFile and compares the
 * file's raw bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "TempDir.h"
#include "settings/IniFile.h"

namespace morvane {

namespace {

constexpr int32_t Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Min = std::numeric_limits<int32_t>::min();

class IniFileUpdateTest : public testing::Test {
 protected:
  // The file after one update of S.K on a file that held `before`.
  template <typename Update>
  std::string After(const std::string& before, Update update) {
    // An empty before means no file at all, so the "missing" cases start from nothing and show a
    // new file's CR LF form.
    if (before.empty()) {
      std::filesystem::remove(path_);
    } else {
      WriteFileBytes(path_, before);
    }
    IniFile ini(path_);
    update(ini);
    ini.UpdateFile();
    return ReadFileBytes(path_);
  }

  TempDir dir_;
  std::string path_ = dir_.File("t.ini");
};

TEST_F(IniFileUpdateTest, ReadBooleanIsOnForAnyIntegerButZero) {
  struct Case {
    const char* value;
    bool defaultValue;
    bool expected;
  };
  // Any integer but 0 is on; a text that is not an integer, such as "yes", "1.0" or empty, gives
  // the default whichever it is.
  const Case cases[] = {{"1", 0, 1},   {"0", 1, 0},   {"5", 0, 1}, {"-1", 0, 1},
                        {"yes", 0, 0}, {"yes", 1, 1}, {"", 1, 1},  {"1.0", 0, 0}};
  for (const auto& c : cases) {
    WriteFileBytes(path_, std::string("[S]\nK=") + c.value + "\n");
    EXPECT_EQ(IniFile(path_).ReadBoolean("S", "K", c.defaultValue), c.expected) << c.value;
  }
}

TEST_F(IniFileUpdateTest, UpdatesWriteOnlyWhatDiffers) {
  struct Case {
    const char* name;
    std::string before;
    std::function<void(IniFile&)> update;
    std::string after;
  };
  // Values equal by reading stay as spelled: " +16" reads as 16 and is kept, and 5 counts as an on
  // flag.
  const Case cases[] = {
      {"integer held", "[S]\nK=16\n", [](IniFile& i) { i.UpdateInteger("S", "K", 16); },
       "[S]\nK=16\n"},
      {"integer held as +16", "[S]\nK= +16\n", [](IniFile& i) { i.UpdateInteger("S", "K", 16); },
       "[S]\nK= +16\n"},
      {"integer changed", "[S]\nK=16\n", [](IniFile& i) { i.UpdateInteger("S", "K", 17); },
       "[S]\nK=17\n"},
      {"integer unreadable", "[S]\nK=4.5\n", [](IniFile& i) { i.UpdateInteger("S", "K", 5); },
       "[S]\nK=5\n"},
      {"integer missing", "", [](IniFile& i) { i.UpdateInteger("S", "K", 0); }, "[S]\r\nK=0\r\n"},
      // value + 1 wraps to INT32_MIN and must still count as different.
      {"largest integer missing", "", [](IniFile& i) { i.UpdateInteger("S", "K", Max); },
       "[S]\r\nK=2147483647\r\n"},
      {"largest integer over the smallest", "[S]\nK=-2147483648\n",
       [](IniFile& i) { i.UpdateInteger("S", "K", Max); }, "[S]\nK=2147483647\n"},
      {"largest integer held", "[S]\nK=2147483647\n",
       [](IniFile& i) { i.UpdateInteger("S", "K", Max); }, "[S]\nK=2147483647\n"},
      {"smallest integer held", "[S]\nK=-2147483648\n",
       [](IniFile& i) { i.UpdateInteger("S", "K", Min); }, "[S]\nK=-2147483648\n"},
      {"flag held as 5", "[S]\nK=5\n", [](IniFile& i) { i.UpdateBoolean("S", "K", 1); },
       "[S]\nK=5\n"},
      {"flag turned off", "[S]\nK=5\n", [](IniFile& i) { i.UpdateBoolean("S", "K", 0); },
       "[S]\nK=0\n"},
      {"flag unreadable", "[S]\nK=yes\n", [](IniFile& i) { i.UpdateBoolean("S", "K", 0); },
       "[S]\nK=0\n"},
      {"flag off missing", "", [](IniFile& i) { i.UpdateBoolean("S", "K", 0); }, "[S]\r\nK=0\r\n"},
      {"flag on missing", "", [](IniFile& i) { i.UpdateBoolean("S", "K", 1); }, "[S]\r\nK=1\r\n"},
      {"text held", "[S]\nK=abc\n", [](IniFile& i) { i.UpdateString("S", "K", "abc"); },
       "[S]\nK=abc\n"},
      {"text case counts", "[S]\nK=abc\n", [](IniFile& i) { i.UpdateString("S", "K", "ABC"); },
       "[S]\nK=ABC\n"},
      {"empty text held", "[S]\nK=\n", [](IniFile& i) { i.UpdateString("S", "K", ""); },
       "[S]\nK=\n"},
      {"empty text missing", "", [](IniFile& i) { i.UpdateString("S", "K", ""); }, "[S]\r\nK=\r\n"},
      {"text ending in 1 missing", "", [](IniFile& i) { i.UpdateString("S", "K", "a1"); },
       "[S]\r\nK=a1\r\n"},
  };
  // A file that already holds the section keeps its own LF line ends, unlike the CR LF of a new
  // file.
  for (const auto& c : cases) EXPECT_EQ(After(c.before, c.update), c.after) << c.name;
}

TEST_F(IniFileUpdateTest, UndecodableTextIsRewrittenOnlyWhenItChanged) {
  // A value whose bytes do not decode: writing back exactly what was read from it must leave them
  // untouched, while a real change rewrites the line.
  const std::string before = "[S]\r\nK=\x85\x40 \xFF\r\n";
  WriteFileBytes(path_, before);
  // Read through its own IniFile before After rewrites the file, so held is whatever reading makes
  // of those bytes.
  const std::string held = IniFile(path_).ReadString("S", "K", "");
  EXPECT_EQ(After(before, [&](IniFile& i) { i.UpdateString("S", "K", held); }), before);
  EXPECT_EQ(After(before, [&](IniFile& i) { i.UpdateString("S", "K", "new"); }),
            "[S]\r\nK=new\r\n");
}

}  // namespace

}  // namespace morvane
