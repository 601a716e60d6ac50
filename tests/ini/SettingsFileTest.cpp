/*
 * Tests SettingsFile, which loads a Settings from an INI file named after the program's path and
 * saves it back. Each test works in its own TempDir: it writes raw bytes to the INI with
 * WriteFileBytes, builds a SettingsFile from the program path, calls Load and maybe Save, then
 * compares the file's bytes with ReadFileBytes. The cases pin down when a value falls back to its
 * default, that a save rewrites only changed lines and keeps the file's line ends and encoding,
 * that an unchanged save leaves the file itself in place, and that a failed save leaves the old
 * file and no temporary file.
 */
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "FileSizeLimit.h"
#include "TempDir.h"
#include "Utf8Path.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileError.h"

namespace fs = std::filesystem;

namespace {

// The default end message as the bytes a save writes; tests splice these bytes out of kDefaultFile
// to build files with other message lines.
const std::string kDefaultMessageCp932 =
    "\x8E\x9E\x8A\xD4\x82\xAA\x82\xAB\x82\xDC\x82\xB5\x82\xBD\x81\x41\x82\xA8\x8E\x9F\x82\xCD\x81"
    "\x48";

// The exact bytes the first save must write when no file exists: one section named after the
// program, every key in this order, and CR LF after each line, the last one included.
const std::string kDefaultFile =
    "[Morvane]\r\n"
    "Start=2006/06/04 01:00:00\r\n"
    "Timer=3600\r\n"
    "HorizontalTrue=1\r\n"
    "VectorTrue=1\r\n"
    "DialogMessageTrue=0\r\n"
    "DialogMessage=" +
    kDefaultMessageCp932 +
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
const std::string kWindowsFile =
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
// The path's inode, or 0 when stat fails; a save that wrote the same bytes into a new file would
// still change it.
ino_t Inode(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}
#endif

// Every test gets a fresh TempDir, so files from one test never reach another.
class SettingsFileTest : public testing::Test {
 protected:
  // The program file is never created; only its path decides the INI's name and section.
  [[nodiscard]] std::string Program() const { return dir_.File("Morvane.exe"); }
  [[nodiscard]] std::string Ini() const { return dir_.File("Morvane.ini"); }

  TempDir dir_;
};

TEST_F(SettingsFileTest, WithoutAFileTheDefaultsHoldAndTheFirstSaveWritesAllKeysInOrder) {
  SettingsFile paramFile(Program());
  Settings param = paramFile.Load();
  EXPECT_EQ(param.start, "2006/06/04 01:00:00");
  EXPECT_EQ(param.period, 3600);
  EXPECT_EQ(param.horizontal, 1);
  EXPECT_EQ(param.direction, 1);
  EXPECT_EQ(param.endMessageOn, 0);
  EXPECT_EQ(param.endMessage, "時間がきました、お次は？");
  EXPECT_EQ(param.width, 1);
  EXPECT_EQ(param.height, 1);
  EXPECT_EQ(param.top, 100);
  EXPECT_EQ(param.left, 100);
  EXPECT_EQ(param.endless, 1);
  EXPECT_EQ(param.endlessCount, 0);
  EXPECT_EQ(param.continueAfterEnd, 1);
  EXPECT_EQ(param.color, 255);
  EXPECT_EQ(param.taskbarButton, 1);
  // Load only reads, so a missing file stays missing until a save.
  EXPECT_FALSE(fs::exists(Ini())) << "loading creates nothing";

  paramFile.Save(param);
  // Compares bytes, so key order and line ends count as much as the values.
  EXPECT_EQ(ReadFileBytes(Ini()), kDefaultFile);
}

TEST_F(SettingsFileTest, SaveRightAfterLoadWritesNothing) {
  // Values in other forms than the program writes count as held.
  std::string file = kDefaultFile;
  // Non-canonical forms that read as the held values: "+16" reads as 16, "EndlessTrue=5" reads as
  // 1 (see the table below), and Start and DialogMessage are left empty.
  file.replace(file.find("Timer=3600"), 10, "Timer=+16");
  file.replace(file.find("EndlessTrue=1"), 13, "EndlessTrue=5");
  file.replace(file.find(kDefaultMessageCp932), kDefaultMessageCp932.size(), "");
  file.replace(file.find("Start=2006/06/04 01:00:00"), 25, "Start=");
  for (const std::string& content : {kDefaultFile, kWindowsFile, file}) {
    WriteFileBytes(Ini(), content);
    // Inode taken before the save, to catch a save that replaces the file with identical bytes.
    const auto inode = Inode(Ini());
    SettingsFile file(Program());
    file.Save(file.Load());
    EXPECT_EQ(ReadFileBytes(Ini()), content);
    // Equal bytes alone would pass a save that rewrote the whole file; the unchanged inode shows
    // it was left alone.
    EXPECT_EQ(Inode(Ini()), inode) << "the file was replaced";
  }
}

// Each case writes a one-line file and reads one field through its getter. Integers that do not
// read cleanly fall back to the default, as "42s", "4.5", an empty value and 2147483648 (one past
// the int32 maximum) all give 3600. Text values keep whatever the file holds, empty included.
TEST_F(SettingsFileTest, ReadsEachValueAsTheFileHoldsItOrTheDefault) {
  struct Case {
    const char* line;
    std::function<std::string(const Settings&)> get;
    std::string expected;
  };
  auto timer = [](const Settings& p) { return std::to_string(p.period); };
  const Case cases[] = {
      {"Timer=-5", timer, "-5"},
      {"Timer=42s", timer, "3600"},
      {"Timer=4.5", timer, "3600"},
      {"Timer=", timer, "3600"},
      {"Timer=2147483648", timer, "3600"},
      {"Timer=+16", timer, "16"},
      {"Timer=0", timer, "0"},
      {"EndlessTrue=5", [](const Settings& p) { return std::to_string(p.endless); }, "1"},
      {"DialogMessageTrue=yes", [](const Settings& p) { return std::to_string(p.endMessageOn); },
       "0"},
      {"ContinueTrue=0", [](const Settings& p) { return std::to_string(p.continueAfterEnd); }, "0"},
      {"Color=-1", [](const Settings& p) { return std::to_string(p.color); }, "-1"},
      {"Start=", [](const Settings& p) { return p.start; }, ""},
      {"Start=yesterday", [](const Settings& p) { return p.start; }, "yesterday"},
      {"DialogMessage=", [](const Settings& p) { return p.endMessage; }, ""},
  };
  for (const auto& c : cases) {
    // Only the section header and the case's own line are written, so every other key takes its
    // default.
    WriteFileBytes(Ini(), std::string("[Morvane]\r\n") + c.line + "\r\n");
    EXPECT_EQ(c.get(SettingsFile(Program()).Load()), c.expected) << c.line;
  }
}

TEST_F(SettingsFileTest, ALongTextReadsAsItsFirst2047Bytes) {
  WriteFileBytes(Ini(), "[Morvane]\r\nDialogMessage=" + std::string(3000, 'm') + "\r\n");
  // 3000 bytes in the file, only the first 2047 kept.
  EXPECT_EQ(SettingsFile(Program()).Load().endMessage, std::string(2047, 'm'));
}

TEST_F(SettingsFileTest, TheFileAndTheSectionFollowTheProgramFileName) {
  struct Case {
    fs::path program;
    fs::path ini;
    const char* section;
  };
  // A file named "my.timer.exe" gives "my.timer.ini" and section "my.timer": only the final
  // extension goes. A name with no extension gets ".ini" added, and a dot in the folder "v2.0" is
  // not taken as one. A relative program path resolves against the current directory.
  const fs::path d = dir_.Path();
  const Case cases[] = {
      {d / "my.timer.exe", d / "my.timer.ini", "my.timer"},
      {d / "timer", d / "timer.ini", "timer"},
      {d / "v2.0" / "timer", d / "v2.0" / "timer.ini", "timer"},
      {d / "タイマー.exe", d / "タイマー.ini", "タイマー"},
      {"Morvane.exe", fs::current_path() / "Morvane.ini", "Morvane"},
  };
  for (const auto& c : cases) {
    SettingsFile paramFile(PathToUtf8(c.program));
    const Settings param = paramFile.Load();
    // Load is called first, so the names are checked after a real lookup.
    EXPECT_EQ(paramFile.IniFileName(), PathToUtf8(c.ini)) << c.program;
    EXPECT_EQ(paramFile.Section(), c.section) << c.program;
  }
}

// Loading this file shows that key and section names match whatever their letter case, that spaces
// around "=" are dropped, and that keys under [Other] and [Tail] are ignored even though their
// names match.
TEST_F(SettingsFileTest, AWindowsWrittenFileLoadsAndASaveChangesOnlyTheChangedLine) {
  WriteFileBytes(Ini(), kWindowsFile);
  SettingsFile paramFile(Program());
  Settings param = paramFile.Load();
  EXPECT_EQ(param.start, "2024/01/02 03:04:05");
  EXPECT_EQ(param.period, 120);
  EXPECT_EQ(param.horizontal, 0);
  EXPECT_EQ(param.direction, 0);
  EXPECT_EQ(param.endMessageOn, 1);
  EXPECT_EQ(param.endMessage, "お疲れさま");
  EXPECT_EQ(param.width, 3);
  EXPECT_EQ(param.height, 4);
  EXPECT_EQ(param.top, -20);
  EXPECT_EQ(param.left, 1920);
  EXPECT_EQ(param.endless, 0);
  EXPECT_EQ(param.endlessCount, 7);
  EXPECT_EQ(param.continueAfterEnd, 0);
  EXPECT_EQ(param.color, 16711680);
  EXPECT_EQ(param.taskbarButton, 0);

  // Only these two fields change, so only their two lines may differ after the save.
  param.period = 300;
  param.endMessage = "次は？";
  paramFile.Save(param);
  std::string expected = kWindowsFile;
  // The changed key is written in the program's own form: "TIMER = 120", 11 bytes, becomes
  // "Timer=300".
  expected.replace(expected.find("TIMER = 120"), 11, "Timer=300");
  // The old message's ten CP932 bytes give way to the new message's six; every other byte stays.
  expected.replace(expected.find("\x82\xA8\x94\xE6\x82\xEA\x82\xB3\x82\xDC"), 10,
                   "\x8E\x9F\x82\xCD\x81\x48");
  EXPECT_EQ(ReadFileBytes(Ini()), expected);
}

// Converts CP932 text to the given UTF-16 form with iconv and puts the byte order mark in front.
// Four output bytes per input byte is more than enough, since each CP932 character of one or two
// bytes gives one two-byte UTF-16 unit.
std::string Utf16(const std::string& cp932, const char* encoding, const std::string& bom) {
  iconv_t cd = iconv_open(encoding, "CP932");
  std::string in = cp932;
  std::string out(in.size() * 4, '\0');
  char* inPointer = in.data();
  char* outPointer = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  // A failed conversion fails the test but still returns whatever was converted.
  EXPECT_NE(iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<std::size_t>(-1));
  iconv_close(cd);
  // Drops the unused tail of the buffer.
  out.resize(out.size() - outLeft);
  return bom + out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text. For "\r\n" to "\r\r\n" this matters, since each
  // result holds "\r\n" again and searching from the same spot would never end.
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
  // Each form is applied to both the input and the expected output, so the save must write the
  // file back in the same form it read.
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
    // Every case starts from the same content, so the values checked below hold for every form.
    const std::string file = c.form(kWindowsFile);
    WriteFileBytes(Ini(), file);
    SettingsFile paramFile(Program());
    Settings param = paramFile.Load();
    EXPECT_EQ(param.start, "2024/01/02 03:04:05") << c.name;
    EXPECT_EQ(param.period, 120) << c.name;
    EXPECT_EQ(param.horizontal, 0) << c.name;
    EXPECT_EQ(param.endMessage, "お疲れさま") << c.name;
    EXPECT_EQ(param.top, -20) << c.name;
    EXPECT_EQ(param.endlessCount, 7) << c.name;
    EXPECT_EQ(param.color, 16711680) << c.name;
    EXPECT_EQ(param.taskbarButton, 0) << c.name;

    param.period = 300;
    param.endMessage = "次は？";
    paramFile.Save(param);
    std::string expected = kWindowsFile;
    expected.replace(expected.find("TIMER = 120"), 11, "Timer=300");
    expected.replace(expected.find("\x82\xA8\x94\xE6\x82\xEA\x82\xB3\x82\xDC"), 10,
                     "\x8E\x9F\x82\xCD\x81\x48");
    EXPECT_EQ(ReadFileBytes(Ini()), c.form(expected)) << c.name;
  }
}

// The last line's lone CR, with no LF behind it, still ends a line: the flag
// before it is read, not taken as its default.
TEST_F(SettingsFileTest, AFlagBeforeALastLoneCrIsRead) {
  // The file ends in a lone CR with no LF after it, and IconTrue must still read as 0 rather than
  // its default 1.
  WriteFileBytes(Ini(), "[Morvane]\r\nTimer=90\r\nIconTrue=0\r");
  SettingsFile paramFile(Program());
  Settings param = paramFile.Load();
  EXPECT_EQ(param.taskbarButton, 0);
  EXPECT_EQ(param.period, 90);
}

// A UTF-16 file holds any character; the program reads it and writes it back.
TEST_F(SettingsFileTest, AUtf16FileKeepsCharactersCp932Lacks) {
  // Holds characters that CP932 cannot encode, so only the UTF-16 file can keep them.
  const std::string message = "Grüße 🙂 お疲れ";
  for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
    // The mark matches the byte order Utf16 is asked for.
    const std::string bom = encoding == std::string("UTF-16LE") ? "\xFF\xFE" : "\xFE\xFF";
    WriteFileBytes(Ini(), Utf16("[Morvane]\r\nTimer=5\r\n", encoding, bom));
    {
      SettingsFile paramFile(Program());
      Settings param = paramFile.Load();
      param.endMessage = message;
      paramFile.Save(param);
    }
    // The saved file starts with the same byte order mark, so it was not turned into CP932.
    EXPECT_EQ(ReadFileBytes(Ini()).substr(0, 2), bom) << encoding;
    EXPECT_EQ(SettingsFile(Program()).Load().endMessage, message) << encoding;
    EXPECT_EQ(SettingsFile(Program()).Load().period, 5) << encoding;
  }
}

// These bytes do not decode; after a save that changes only Color, the message line must still
// hold them unchanged.
TEST_F(SettingsFileTest, AnUndecodableValueIsKeptByteForByte) {
  std::string file = kDefaultFile;
  const std::string undecodable = "\x85\x40\xFF\x82";
  file.replace(file.find(kDefaultMessageCp932), kDefaultMessageCp932.size(), undecodable);
  WriteFileBytes(Ini(), file);
  SettingsFile paramFile(Program());
  Settings param = paramFile.Load();
  param.color = 0;
  paramFile.Save(param);
  std::string expected = file;
  // "Color=255", 9 bytes, is the only part of the file that may change.
  expected.replace(expected.find("Color=255"), 9, "Color=0");
  EXPECT_EQ(ReadFileBytes(Ini()), expected);
}

// Every change goes into the one replacement of the file, or none does: here
// the file size limit fails the write half way, as a full disk would.
TEST_F(SettingsFileTest, AFailedSaveWritesNoKeyAtAll) {
  WriteFileBytes(Ini(), kDefaultFile);
  SettingsFile paramFile(Program());
  Settings param = paramFile.Load();
  param.start = "2024/05/06 07:08:09";
  // A 10000-byte message makes the new file larger than the 4096-byte limit set below.
  param.endMessage = std::string(10000, 'm');
  param.color = 0;
  try {
    // The limit holds only inside this block, so the later reads are not cut short.
    const FileSizeLimit limit(4096);
    paramFile.Save(param);
    ADD_FAILURE() << "no error";
  } catch (const SettingsFileError& e) {
    // The error names the INI's path.
    EXPECT_EQ(e.Message(), Ini() + " に書き込めません");
  }
  // The old content survives the failed save whole, including the Start and Color lines the save
  // would have changed.
  EXPECT_EQ(ReadFileBytes(Ini()), kDefaultFile);
  // Only Morvane.ini is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 1)
      << "a temporary file is left";
}

// Stale temporary files of a killed save go at the next save; files that
// merely look alike stay.
TEST_F(SettingsFileTest, ASaveRemovesTheTemporaryFilesAKilledSaveLeft) {
  // Leftovers count as ours only when named exactly: the INI's name, a dot, eight lowercase hex
  // digits, then ".tmp". No hex, uppercase hex, another INI's name or an extra suffix all mean the
  // file stays.
  const std::string ours[] = {"Morvane.ini.0123abcd.tmp", "Morvane.ini.ffffffff.tmp"};
  const std::string others[] = {"Morvane.ini.tmp", "Morvane.ini.0123ABCD.tmp",
                                "Other.ini.0123abcd.tmp", "Morvane.ini.0123abcd.tmp.bak"};
  for (const auto& name : ours) WriteFileBytes(dir_.File(name), "[Morvane]\r\n");
  for (const auto& name : others) WriteFileBytes(dir_.File(name), "x");
  SettingsFile paramFile(Program());
  Settings param = paramFile.Load();
  param.period = 60;
  paramFile.Save(param);
  for (const auto& name : ours) EXPECT_FALSE(fs::exists(dir_.File(name))) << name;
  for (const auto& name : others) EXPECT_TRUE(fs::exists(dir_.File(name))) << name;
}

TEST_F(SettingsFileTest, JunkFilesLoadWithTheDefaults) {
  // Junk: 4096 NUL bytes, broken brackets, a 10 MiB file (10 << 20 = 10485760 bytes) of one
  // letter, and a Timer value of 10 MiB of digits, far beyond any int32.
  const std::string junks[] = {
      std::string(4096, '\0'),
      "[Morvane\r\nTimer\r\n=5\r\n[Morvane]]\r\n",
      std::string(10 << 20, 'j'),
      "[Morvane]\r\nTimer=" + std::string(10 << 20, '9') + "\r\n",
  };
  for (const auto& junk : junks) {
    WriteFileBytes(Ini(), junk);
    SettingsFile paramFile(Program());
    Settings param = paramFile.Load();
    // Each junk file still loads, and both integer and text keys take their defaults.
    EXPECT_EQ(param.period, 3600);
    EXPECT_EQ(param.start, "2006/06/04 01:00:00");
  }
}

}  // namespace
