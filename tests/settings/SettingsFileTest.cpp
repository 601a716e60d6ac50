/*
 * Tests SettingsFile, which maps the fifteen Settings fields to keys in an ini file beside the
 * program and named after it. Load gives defaults when the file or a key is missing or unreadable,
 * and creates nothing. Save leaves the file's bytes alone when nothing differs and rewrites only
 * the changed lines, in the file's own line ends and encoding. It also removes temporary files
 * that a killed save left behind. Inode checks tell a file left in place from one that was
 * replaced.
 */
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TempDir.h"
#include "Utf8Path.h"
#include "settings/SettingsFile.h"

namespace morvane {

namespace fs = std::filesystem;

namespace {

// The default end message as the file stores it; DefaultFile holds it, and the undecodable-value
// test swaps it out.
const std::string DefaultMessageCp932 =
    "\x8E\x9E\x8A\xD4\x82\xAA\x82\xAB\x82\xDC\x82\xB5\x82\xBD\x81\x41\x82\xA8\x8E\x9F\x82\xCD\x81"
    "\x48";

// The exact bytes a first save writes: one section named after the program, every key in this
// order, CR LF line ends.
const std::string DefaultFile =
    "[Morvane]\r\n"
    "Start=2006/06/04 01:00:00\r\n"
    "Timer=3600\r\n"
    "HorizontalTrue=1\r\n"
    "VectorTrue=1\r\n"
    "DialogMessageTrue=0\r\n"
    "DialogMessage=" +
    DefaultMessageCp932 +
    "\r\n"
    "Width=1\r\n"
    "Height=1\r\n"
    "Top=100\r\n"
    "Left=100\r\n"
    "EndlessTrue=1\r\n"
    "EndlessCounter=0\r\n"
    "ContinueTrue=1\r\n"
    "Color=255\r\n"
    "IconTrue=1\r\n";

// A file as Windows and a person with a text editor leave it: other
// sections, comments, blanks, keys in other letter case, Japanese in CP932.
const std::string WindowsFile =
    "; Morvane\r\n"
    "[Other]\r\n"
    "Timer=99\r\n"
    "\r\n"
    "[MORVANE]\r\n"
    "start=2024/01/02 03:04:05\r\n"
    "TIMER = 120\r\n"
    "HorizontalTrue=0\r\n"
    "VectorTrue=0\r\n"
    "; the message\r\n"
    "DialogMessageTrue=1\r\n"
    "DialogMessage=\x82\xA8\x94\xE6\x82\xEA\x82\xB3\x82\xDC\r\n"
    "Width=3\r\n"
    "Height=4\r\n"
    "Top=-20\r\n"
    "Left=1920\r\n"
    "EndlessTrue=0\r\n"
    "EndlessCounter=7\r\n"
    "ContinueTrue=0\r\n"
    "color=16711680\r\n"
    "IconTrue=0\r\n"
    "\r\n"
    "[Tail]\r\n"
    "Start=x\r\n";

#ifndef _WIN32
// A save that replaces the file leaves a new inode at the path, so an equal inode shows the file
// was left in place; 0 means stat failed.
ino_t Inode(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}
#endif

class SettingsFileTest : public testing::Test {
 protected:
  [[nodiscard]] std::string Program() const { return dir_.File("Morvane.exe"); }
  [[nodiscard]] std::string Ini() const { return dir_.File("Morvane.ini"); }

  TempDir dir_;
};

// With no file, Load gives all fifteen defaults and creates nothing; saving them unchanged still
// writes every key, since the file holds none yet.
TEST_F(SettingsFileTest, WithoutAFileTheDefaultsHoldAndTheFirstSaveWritesAllKeysInOrder) {
  SettingsFile settingsFile(Program());
  Settings settings = settingsFile.Load();
  EXPECT_EQ(settings.start, "2006/06/04 01:00:00");
  EXPECT_EQ(settings.period, 3600);
  EXPECT_EQ(settings.horizontal, 1);
  EXPECT_EQ(settings.leftOrTopEndStays, 1);
  EXPECT_EQ(settings.endMessageOn, 0);
  EXPECT_EQ(settings.endMessage, "時間がきました、お次は？");
  EXPECT_EQ(settings.width, 1);
  EXPECT_EQ(settings.height, 1);
  EXPECT_EQ(settings.top, 100);
  EXPECT_EQ(settings.left, 100);
  EXPECT_EQ(settings.endless, 1);
  EXPECT_EQ(settings.endlessCount, 0);
  EXPECT_EQ(settings.continueAfterEnd, 1);
  EXPECT_EQ(settings.color, 255);
  EXPECT_EQ(settings.taskbarButton, 1);
  EXPECT_FALSE(fs::exists(Ini())) << "loading creates nothing";

  settingsFile.Save(settings);
  EXPECT_EQ(ReadFileBytes(Ini()), DefaultFile);
}

// DefaultFile with the line of one key replaced.
std::string WithLine(const std::string& line) {
  // The key keeps its '=', so "DialogMessage=" cannot match "DialogMessageTrue="; the leading CR
  // LF in the search makes it match only at a line start.
  const std::string key = line.substr(0, line.find('=') + 1);
  std::string file = DefaultFile;
  // +2 steps past the CR LF to the key, and the replaced span stops before the line's own CR LF,
  // which stays; every key follows a CR LF because the header comes first.
  const std::size_t at = file.find("\r\n" + key) + 2;
  file.replace(at, file.find("\r\n", at) - at, line);
  return file;
}

// A save with nothing changed leaves every key that reads as its type, in
// whatever form it holds the value, and rewrites the keys that do not read:
// they gave the default, which the file does not hold.
TEST_F(SettingsFileTest, EachKeyReadsAsItsTypeAndASaveRewritesOnlyTheKeysThatDoNot) {
  struct Case {
    const char* line;
    std::function<std::string(const Settings&)> get;
    std::string read;
    const char* saved;
  };
  auto timer = [](const Settings& p) { return std::to_string(p.period); };
  auto endMessageOn = [](const Settings& p) { return std::to_string(p.endMessageOn); };
  // Each case swaps in one line, loads, saves unchanged and expects saved: "Timer=+16" reads 16
  // and stays as spelled, "Timer=42s" reads the default and becomes Timer=3600, and
  // "EndlessTrue=5" reads as on and stays.
  const Case cases[] = {
      {"Timer=3600", timer, "3600", "Timer=3600"},
      {"Timer=-5", timer, "-5", "Timer=-5"},
      {"Timer=0", timer, "0", "Timer=0"},
      {"Timer=+16", timer, "16", "Timer=+16"},
      {"Timer=42s", timer, "3600", "Timer=3600"},
      {"Timer=", timer, "3600", "Timer=3600"},
      {"Width=4.5", [](const Settings& p) { return std::to_string(p.width); }, "1", "Width=1"},
      {"Color=-1", [](const Settings& p) { return std::to_string(p.color); }, "-1", "Color=-1"},
      {"EndlessTrue=5", [](const Settings& p) { return std::to_string(p.endless); }, "1",
       "EndlessTrue=5"},
      {"DialogMessageTrue=yes", endMessageOn, "0", "DialogMessageTrue=0"},
      {"DialogMessageTrue=", endMessageOn, "0", "DialogMessageTrue=0"},
      {"ContinueTrue=0", [](const Settings& p) { return std::to_string(p.continueAfterEnd); }, "0",
       "ContinueTrue=0"},
      {"Start=", [](const Settings& p) { return p.start; }, "", "Start="},
      {"Start=yesterday", [](const Settings& p) { return p.start; }, "yesterday",
       "Start=yesterday"},
      {"DialogMessage=", [](const Settings& p) { return p.endMessage; }, "", "DialogMessage="},
  };
  for (const auto& c : cases) {
    WriteFileBytes(Ini(), WithLine(c.line));
    const auto inode = Inode(Ini());
    SettingsFile settingsFile(Program());
    const Settings settings = settingsFile.Load();
    EXPECT_EQ(c.get(settings), c.read) << c.line;
    settingsFile.Save(settings);
    EXPECT_EQ(ReadFileBytes(Ini()), WithLine(c.saved)) << c.line;
    // Only when the save changed no byte must the file keep its inode.
    if (c.line == std::string(c.saved)) {
      EXPECT_EQ(Inode(Ini()), inode) << c.line << ": the file was replaced";
    }
  }
}

// Every setting goes to its own key, in the one replacement of the file.
TEST_F(SettingsFileTest, ASaveOfAllFifteenChangedSettingsRewritesEveryKey) {
  // Starts from the defaults, so each of the fifteen changes below differs from what the file
  // holds.
  WriteFileBytes(Ini(), DefaultFile);
  SettingsFile settingsFile(Program());
  Settings settings = settingsFile.Load();
  settings.start = "2024/05/06 07:08:09";
  settings.period = 90;
  settings.horizontal = 0;
  settings.leftOrTopEndStays = 0;
  settings.endMessageOn = 1;
  settings.endMessage = "次は？";
  settings.width = 3;
  settings.height = 4;
  settings.top = -20;
  settings.left = 1920;
  settings.endless = 0;
  settings.endlessCount = 7;
  settings.continueAfterEnd = 0;
  settings.color = 16711680;
  settings.taskbarButton = 0;
  settingsFile.Save(settings);
  EXPECT_EQ(ReadFileBytes(Ini()),
            "[Morvane]\r\n"
            "Start=2024/05/06 07:08:09\r\n"
            "Timer=90\r\n"
            "HorizontalTrue=0\r\n"
            "VectorTrue=0\r\n"
            "DialogMessageTrue=1\r\n"
            "DialogMessage=\x8E\x9F\x82\xCD\x81\x48\r\n"
            "Width=3\r\n"
            "Height=4\r\n"
            "Top=-20\r\n"
            "Left=1920\r\n"
            "EndlessTrue=0\r\n"
            "EndlessCounter=7\r\n"
            "ContinueTrue=0\r\n"
            "Color=16711680\r\n"
            "IconTrue=0\r\n");
}

TEST_F(SettingsFileTest, TheFileAndTheSectionFollowTheProgramFileName) {
  struct Case {
    fs::path program;
    fs::path ini;
    const char* section;
  };
  const fs::path d = dir_.Path();
  // The ini name replaces only the last extension, a name without one gets .ini added, a dot in a
  // folder name is not an extension, and a relative program is resolved against the current
  // folder.
  const Case cases[] = {
      {d / "my.timer.exe", d / "my.timer.ini", "my.timer"},
      {d / "timer", d / "timer.ini", "timer"},
      {d / "v2.0" / "timer", d / "v2.0" / "timer.ini", "timer"},
      {d / "タイマー.exe", d / "タイマー.ini", "タイマー"},
      {"Morvane.exe", fs::current_path() / "Morvane.ini", "Morvane"},
  };
  for (const auto& c : cases) {
    SettingsFile settingsFile(PathToUtf8(c.program));
    const Settings settings = settingsFile.Load();
    EXPECT_EQ(settingsFile.IniFileName(), PathToUtf8(c.ini)) << c.program;
    EXPECT_EQ(settingsFile.Section(), c.section) << c.program;
  }
}

TEST_F(SettingsFileTest, AWindowsWrittenFileLoadsAndASaveChangesOnlyTheChangedLine) {
  // The file loads as written, and a save with nothing changed must keep both its bytes and its
  // inode; a later save changes only the two changed lines.
  WriteFileBytes(Ini(), WindowsFile);
  const auto inode = Inode(Ini());
  SettingsFile settingsFile(Program());
  Settings settings = settingsFile.Load();
  settingsFile.Save(settings);
  EXPECT_EQ(ReadFileBytes(Ini()), WindowsFile);
  EXPECT_EQ(Inode(Ini()), inode) << "a save with nothing changed replaced the file";
  EXPECT_EQ(settings.start, "2024/01/02 03:04:05");
  EXPECT_EQ(settings.period, 120);
  EXPECT_EQ(settings.horizontal, 0);
  EXPECT_EQ(settings.leftOrTopEndStays, 0);
  EXPECT_EQ(settings.endMessageOn, 1);
  EXPECT_EQ(settings.endMessage, "お疲れさま");
  EXPECT_EQ(settings.width, 3);
  EXPECT_EQ(settings.height, 4);
  EXPECT_EQ(settings.top, -20);
  EXPECT_EQ(settings.left, 1920);
  EXPECT_EQ(settings.endless, 0);
  EXPECT_EQ(settings.endlessCount, 7);
  EXPECT_EQ(settings.continueAfterEnd, 0);
  EXPECT_EQ(settings.color, 16711680);
  EXPECT_EQ(settings.taskbarButton, 0);

  settings.period = 300;
  settings.endMessage = "次は？";
  settingsFile.Save(settings);
  std::string expected = WindowsFile;
  // The changed key is written in the program's spelling, "Timer=300", at the old line's place,
  // while comments, other sections and the lower-case "start" and "color" keys stay.
  expected.replace(expected.find("TIMER = 120"), 11, "Timer=300");
  // The end message's line keeps its key and line end; only the value bytes change.
  expected.replace(expected.find("\x82\xA8\x94\xE6\x82\xEA\x82\xB3\x82\xDC"), 10,
                   "\x8E\x9F\x82\xCD\x81\x48");
  EXPECT_EQ(ReadFileBytes(Ini()), expected);
}

// Converts CP932 text to the given UTF-16 form with iconv and puts the byte order mark in front;
// four output bytes per input byte leave room for the conversion.
std::string Utf16(const std::string& cp932, const char* encoding, const std::string& bom) {
  iconv_t cd = iconv_open(encoding, "CP932");
  std::string in = cp932;
  std::string out(in.size() * 4, '\0');
  char* inPointer = in.data();
  char* outPointer = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  EXPECT_NE(iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<std::size_t>(-1));
  iconv_close(cd);
  // Cuts the buffer to what iconv wrote, since outLeft counts the unused bytes.
  out.resize(out.size() - outLeft);
  return bom + out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so replacing "\r\n" with "\r\r\n" never finds the
  // new pair and cannot loop forever.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Files written or edited on Windows, or by old Mac editors, mean the same
// here, and a save changes only the changed line, in the file's own form.
TEST_F(SettingsFileTest, EveryLineEndAndEncodingWindowsReadsLoadsAndSavesInItsOwnForm) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> form;
  };
  // Each form rewrites the CR LF, CP932 original into other line ends, or into another encoding
  // with a byte order mark.
  const Case cases[] = {
      {"CR CR LF", [](const std::string& t) { return Replaced(t, "\r\n", "\r\r\n"); }},
      {"lone CR", [](const std::string& t) { return Replaced(t, "\r\n", "\r"); }},
      {"LF", [](const std::string& t) { return Replaced(t, "\r\n", "\n"); }},
      {"UTF-8 byte order mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
      {"UTF-16 LE", [](const std::string& t) { return Utf16(t, "UTF-16LE", "\xFF\xFE"); }},
      {"UTF-16 BE", [](const std::string& t) { return Utf16(t, "UTF-16BE", "\xFE\xFF"); }},
      {"UTF-16 LE, CR CR LF",
       [](const std::string& t) {
         return Utf16(Replaced(t, "\r\n", "\r\r\n"), "UTF-16LE", "\xFF\xFE");
       }},
  };
  for (const auto& c : cases) {
    const std::string file = c.form(WindowsFile);
    WriteFileBytes(Ini(), file);
    SettingsFile settingsFile(Program());
    Settings settings = settingsFile.Load();
    EXPECT_EQ(settings.start, "2024/01/02 03:04:05") << c.name;
    EXPECT_EQ(settings.period, 120) << c.name;
    EXPECT_EQ(settings.horizontal, 0) << c.name;
    EXPECT_EQ(settings.endMessage, "お疲れさま") << c.name;
    EXPECT_EQ(settings.top, -20) << c.name;
    EXPECT_EQ(settings.endlessCount, 7) << c.name;
    EXPECT_EQ(settings.color, 16711680) << c.name;
    EXPECT_EQ(settings.taskbarButton, 0) << c.name;

    settings.period = 300;
    settings.endMessage = "次は？";
    settingsFile.Save(settings);
    std::string expected = WindowsFile;
    expected.replace(expected.find("TIMER = 120"), 11, "Timer=300");
    expected.replace(expected.find("\x82\xA8\x94\xE6\x82\xEA\x82\xB3\x82\xDC"), 10,
                     "\x8E\x9F\x82\xCD\x81\x48");
    // The expected file is built in CR LF and CP932, then put through the same form, so the save
    // must keep the file's line ends and encoding.
    EXPECT_EQ(ReadFileBytes(Ini()), c.form(expected)) << c.name;
  }
}

// The last line's lone CR, with no LF behind it, still ends a line: the flag
// before it is read, not taken as its default.
TEST_F(SettingsFileTest, AFlagBeforeALastLoneCrIsRead) {
  WriteFileBytes(Ini(), "[Morvane]\r\nTimer=90\r\nIconTrue=0\r");
  SettingsFile settingsFile(Program());
  Settings settings = settingsFile.Load();
  EXPECT_EQ(settings.taskbarButton, 0);
  EXPECT_EQ(settings.period, 90);
}

// A UTF-16 file holds any character; the program reads it and writes it back.
TEST_F(SettingsFileTest, AUtf16FileKeepsCharactersCp932Lacks) {
  const std::string message = "Grüße 🙂 お疲れ";
  for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
    const std::string bom = encoding == std::string("UTF-16LE") ? "\xFF\xFE" : "\xFE\xFF";
    WriteFileBytes(Ini(), Utf16("[Morvane]\r\nTimer=5\r\n", encoding, bom));
    {
      SettingsFile settingsFile(Program());
      Settings settings = settingsFile.Load();
      settings.endMessage = message;
      settingsFile.Save(settings);
    }
    // The saved file still starts with its byte order mark, so it stayed in its UTF-16 form.
    EXPECT_EQ(ReadFileBytes(Ini()).substr(0, 2), bom) << encoding;
    EXPECT_EQ(SettingsFile(Program()).Load().endMessage, message) << encoding;
    // Timer, untouched by the save, still reads 5 from the UTF-16 file.
    EXPECT_EQ(SettingsFile(Program()).Load().period, 5) << encoding;
  }
}

TEST_F(SettingsFileTest, AnUndecodableValueIsKeptByteForByte) {
  std::string file = DefaultFile;
  // Bytes that do not decode as text; a save that changes only Color must write them back
  // unchanged.
  const std::string undecodable = "\x85\x40\xFF\x82";
  file.replace(file.find(DefaultMessageCp932), DefaultMessageCp932.size(), undecodable);
  WriteFileBytes(Ini(), file);
  SettingsFile settingsFile(Program());
  Settings settings = settingsFile.Load();
  settings.color = 0;
  settingsFile.Save(settings);
  std::string expected = file;
  expected.replace(expected.find("Color=255"), 9, "Color=0");
  EXPECT_EQ(ReadFileBytes(Ini()), expected);
}

// Stale temporary files of a killed save go at the next save; files that
// merely look alike stay.
TEST_F(SettingsFileTest, ASaveRemovesTheTemporaryFilesAKilledSaveLeft) {
  // Names a save counts as its own leftovers: the ini name, an eight-character lower-case tag and
  // .tmp. The look-alikes differ by letter case, a missing tag, another ini name or a further
  // extension.
  const std::string ours[] = {"Morvane.ini.0123abcd.tmp", "Morvane.ini.ffffffff.tmp"};
  const std::string others[] = {"Morvane.ini.tmp", "Morvane.ini.0123ABCD.tmp",
                                "Other.ini.0123abcd.tmp", "Morvane.ini.0123abcd.tmp.bak"};
  for (const auto& name : ours) WriteFileBytes(dir_.File(name), "[Morvane]\r\n");
  for (const auto& name : others) WriteFileBytes(dir_.File(name), "x");
  SettingsFile settingsFile(Program());
  Settings settings = settingsFile.Load();
  settings.period = 60;
  settingsFile.Save(settings);
  for (const auto& name : ours) EXPECT_FALSE(fs::exists(dir_.File(name))) << name;
  for (const auto& name : others) EXPECT_TRUE(fs::exists(dir_.File(name))) << name;
}

}  // namespace

}  // namespace morvane
