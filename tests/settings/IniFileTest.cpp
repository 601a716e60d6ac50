/*
 * Tests how IniFile reads and writes one file. Reading is checked for the format's rules on line
 * ends, blanks, quotes, comments, letter case and double-byte names, and for the 2047-byte cut of
 * long values. Writing is checked to change only its key's bytes, and a failed update must leave
 * the file as it was. Each test puts raw bytes in place with WriteFileBytes and drives a fresh
 * IniFile over them. It then compares values or the raw bytes read back with ReadFileBytes. A new
 * file does not appear before UpdateFile runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "FileSizeLimit.h"
#include "TempDir.h"
#include "settings/IniFile.h"
#include "settings/SettingsFileError.h"

namespace morvane {

namespace fs = std::filesystem;

namespace {

// One write and its update of the file.
void Write(const std::string& path, const std::string& section, const std::string& key,
           const std::string& value) {
  // A fresh IniFile per call, so each write loads the file as it then is and updates it at once.
  IniFile ini(path);
  ini.WriteString(section, key, value);
  ini.UpdateFile();
}

class IniFileTest : public testing::Test {
 protected:
  // Replaces the whole file with content, then reads through a fresh IniFile so nothing from an
  // earlier case carries over; "(default)" marks a key the reading did not find.
  [[nodiscard]] std::string Read(const std::string& content, const std::string& section,
                                 const std::string& key) {
    WriteFileBytes(path_, content);
    return IniFile(path_).ReadString(section, key, "(default)");
  }
  // Counts every entry of the temporary folder, so a result above one means an update left a
  // temporary file beside test.ini.
  [[nodiscard]] int FilesInFolder() const {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.Path())) ++count;
    return count;
  }

  TempDir dir_;
  std::string path_ = dir_.File("test.ini");
};

TEST_F(IniFileTest, ReadsByTheFormatRules) {
  struct Case {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    std::string expected;
  };
  // One rule per case, e.g. "first duplicate counts": with A=1 then A=2 in S, the first match wins
  // and gives 1.
  const Case cases[] = {
      {"plain", "[S]\r\nA=1\r\n", "S", "A", "1"},
      {"LF line ends", "[S]\nA=1\nB=2", "S", "B", "2"},
      {"CR CR LF line ends", "[S]\r\r\nA=1\r\r\nB=2\r\r\n", "S", "A", "1"},
      {"lone CR line ends", "[S]\rA=1\rB=2\r", "S", "A", "1"},
      {"lone CR after the last value", "[S]\r\nA=0\r", "S", "A", "0"},
      {"mixed line ends", "[S]\nX=1\r\r\nY=2\rA=3\r\n", "S", "A", "3"},
      {"other blanks around names and value", "\v[\fS\x1A]\f\r\n\vA\x1A=\f 1\v\x1A\r\n", "S", "A",
       "1"},
      {"a blank inside stays", "[S]\nA=1\v2\n", "S", "A", "1\v2"},
      {"names ignore ASCII case", "[morVANE]\nstart=x\n", "Morvane", "Start", "x"},
      {"blanks around = and value", "[S]\n\t A \t=  two words \t\r\n", "S", "A", "two words"},
      {"empty value", "[S]\nA=\n", "S", "A", ""},
      {"= in the value", "[S]\nA=b=c\n", "S", "A", "b=c"},
      {"enclosing quotes go", "[S]\nA= \" q \" \n", "S", "A", " q "},
      {"other quotes stay", "[S]\nA=\"q\nB=q\"\nC=\"\n", "S", "B", "q\""},
      {"a lone quote stays", "[S]\nA=\"\n", "S", "A", "\""},
      {"comment", "[S]\n;A=1\n  ; A=2\n", "S", "A", "(default)"},
      {"line without =", "[S]\nA\n", "S", "A", "(default)"},
      {"first duplicate counts", "[S]\nA=1\nA=2\n", "S", "A", "1"},
      {"first section counts", "[S]\nB=1\n[S]\nA=2\n", "S", "A", "(default)"},
      {"key before any section", "A=1\n[S]\n", "S", "A", "(default)"},
      {"key of another section", "[T]\nA=1\n[S]\nB=2\n", "S", "A", "(default)"},
      {"missing section", "[T]\nA=1\n", "S", "A", "(default)"},
      {"text after the header", "[S] ; note\nA=1\n", "S", "A", "1"},
      {"byte order mark", "\xEF\xBB\xBF[S]\r\nA=1\r\n", "S", "A", "1"},
      {"NUL in a value", std::string("[S]\nA=a\0b\n", 10), "S", "A", std::string("a\0b", 3)},
      {"CP932 value", "[S]\nA=\x82\xA0\n", "S", "A", "あ"},
      // 0x835D is "ゾ": its second byte is "]" and must not end the name.
      {"double-byte section name", "[\x83\x5D]\nA=1\n", "ゾ", "A", "1"},
      // 0x8341 "ア" and 0x8361 "ヂ" differ only in an ASCII letter's case.
      {"no case folding inside a double-byte character", "[\x83\x61]\nA=1\n", "ア", "A",
       "(default)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.content, c.section, c.key), c.expected) << c.name;
}

// A file that does not exist yields the given defaults for strings and integers alike, and reading
// leaves nothing on disk.
TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreated) {
  IniFile ini(path_);
  EXPECT_EQ(ini.ReadString("S", "A", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("S", "A", 7), 7);
  EXPECT_FALSE(fs::exists(path_));
}

// Quotes go around exactly the values that reading would change otherwise:
// blanks at either end, or a quote at both ends.
TEST_F(IniFileTest, ValueThatReadingWouldChangeIsWrittenInQuotes) {
  struct Case {
    std::string value, line;
  };
  const Case cases[] = {
      {"  bye  ", "A=\"  bye  \""},
      {"\tx", "A=\"\tx\""},
      {" ", "A=\" \""},
      {"\"quoted\"", "A=\"\"quoted\"\""},
      {"\"\"", "A=\"\"\"\""},
      {"\"", "A=\""},
      {"\" half", "A=\" half"},
      {"end\"", "A=end\""},
      {"a \"b\" c", "A=a \"b\" c"},
      {"", "A="},
  };
  for (const Case& c : cases) {
    // Each case starts from a section with no keys, so the written line follows the header and
    // takes the file's CR LF line end.
    WriteFileBytes(path_, "[S]\r\n");
    Write(path_, "S", "A", c.value);
    EXPECT_EQ(ReadFileBytes(path_), "[S]\r\n" + c.line + "\r\n") << "[" << c.value << "]";
  }
}

// Which texts are integers is ParseInt32's rule; reading adds the format's
// blanks and the cut of long values, and gives the default for the rest.
TEST_F(IniFileTest, ReadIntegerTakesWhatParseInt32TakesOrGivesTheDefault) {
  struct Case {
    std::string value;
    int32_t expected;
  };
  // A trailing letter or an empty value is not an integer, so the default 3600 comes back; blanks
  // around the digits belong to the format and are dropped before parsing.
  const Case cases[] = {
      {" -42 ", -42},
      {"42s", 3600},
      {"", 3600},
      {std::string(10 << 20, '9'), 3600},  // cut to 2047 digits, which no int32 has
  };
  for (const auto& c : cases) {
    WriteFileBytes(path_, "[S]\nTimer=" + c.value + "\n");
    EXPECT_EQ(IniFile(path_).ReadInteger("S", "Timer", 3600), c.expected) << c.value.substr(0, 9);
  }
}

TEST_F(IniFileTest, LongValuesAreCutTo2047BytesWithoutSplittingACharacter) {
  // 2046 plain bytes put a two-byte character on bytes 2047 and 2048, across the cut, so the whole
  // character is dropped; one byte fewer brings it inside, on bytes 2046 and 2047.
  const std::string a2046(2046, 'a');
  const std::string hiragana = "\x82\xA0";  // "あ"
  struct Case {
    const char* name;
    std::string value;
    std::string expected;
  };
  const Case cases[] = {
      {"exactly 2047", std::string(2047, 'x'), std::string(2047, 'x')},
      {"longer", std::string(5000, 'x'), std::string(2047, 'x')},
      {"character across the cut", a2046 + hiragana + "b", a2046},
      {"character just inside", a2046.substr(1) + hiragana + "b", a2046.substr(1) + "あ"},
  };
  for (const auto& c : cases) {
    WriteFileBytes(path_, "[S]\r\nA=" + c.value + "\r\n");
    EXPECT_EQ(IniFile(path_).ReadString("S", "A", ""), c.expected) << c.name;
  }
}

TEST_F(IniFileTest, WriteChangesOnlyTheBytesOfItsKey) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;  // after setting S.A to 9
  };
  // Only the bytes of S.A change: the line becomes "A=9" whatever spelling and blanks it had,
  // while its line end, the other lines and a byte order mark stay as they were.
  const Case cases[] = {
      {"replace, CRLF", "[S]\r\nA=1\r\nB=2\r\n", "[S]\r\nA=9\r\nB=2\r\n"},
      {"replace other spelling, LF", "x\n[s]\n  a = 1 \nB=2\n", "x\n[s]\nA=9\nB=2\n"},
      {"replace first duplicate", "[S]\nA=1\nA=2\n", "[S]\nA=9\nA=2\n"},
      {"replace in first section", "[S]\nA=1\n[S]\nA=2\n", "[S]\nA=9\n[S]\nA=2\n"},
      {"line end of the key's own line", "[S]\r\nA=1\nB=2\r\n", "[S]\r\nA=9\nB=2\r\n"},
      {"byte order mark stays", "\xEF\xBB\xBF[S]\r\nA=1\r\n", "\xEF\xBB\xBF[S]\r\nA=9\r\n"},
      {"new key after the last key line", "[S]\r\nB=2\r\n; c\r\n\r\n[T]\r\nA=3\r\n",
       "[S]\r\nB=2\r\nA=9\r\n; c\r\n\r\n[T]\r\nA=3\r\n"},
      {"new key in a section without keys", "[S]\n; c\n", "[S]\nA=9\n; c\n"},
      {"new key at a file end without line end", "[S]\r\nB=2", "[S]\r\nB=2\r\nA=9\r\n"},
      {"new section at the end, LF", "[T]\nA=3\n", "[T]\nA=3\n[S]\nA=9\n"},
      {"new section after a last line without line end", "[T]\nA=3", "[T]\nA=3\n[S]\nA=9\n"},
      {"empty file", "", "[S]\r\nA=9\r\n"},
      {"key before any section is not ours", "A=1\n[S]\n", "A=1\n[S]\nA=9\n"},
      {"replace, CR CR LF", "[S]\r\r\nA=1\r\r\nB=2\r\r\n", "[S]\r\r\nA=9\r\r\nB=2\r\r\n"},
      {"new key, CR CR LF", "[S]\r\r\nB=2\r\r\n", "[S]\r\r\nB=2\r\r\nA=9\r\r\n"},
      {"replace before a last lone CR", "[S]\rA=1\r", "[S]\rA=9\r"},
      {"new key after a last lone CR", "[S]\rB=2\r", "[S]\rB=2\rA=9\r"},
      {"new key before a blank line", "[S]\nB=2\n\n[T]\n", "[S]\nB=2\nA=9\n\n[T]\n"},
      // Ending like the first line (a lone CR) would join the CR LF behind.
      {"new key ends like the line it follows", "[S]\rB=2\r\r\n\r\n",
       "[S]\rB=2\r\r\nA=9\r\r\n\r\n"},
  };
  // A new key goes after the section's last key line, ahead of comments and blank lines, and ends
  // like the neighbouring lines; a missing section is appended at the file end, and an empty file
  // gets CR LF.
  for (const auto& c : cases) {
    WriteFileBytes(path_, c.before);
    Write(path_, "S", "A", "9");
    EXPECT_EQ(ReadFileBytes(path_), c.after) << c.name;
  }
}

TEST_F(IniFileTest, ANewFileHoldsTheSectionAndTheKeysWithCrlf) {
  // Three writes to one object go out in one update, in the order made, as one new section with CR
  // LF line ends.
  IniFile ini(path_);
  ini.WriteString("Morvane", "Start", "2006/06/04 01:00:00");
  ini.WriteInteger("Morvane", "Timer", -5);
  ini.WriteString("Morvane", "DialogMessage", "次は？\r\nno line break");
  EXPECT_FALSE(fs::exists(path_)) << "nothing written before the update";
  ini.UpdateFile();
  // The value's CR LF comes out as two spaces so it cannot split the line, and its Japanese text
  // is stored in CP932, not in the UTF-8 passed in.
  EXPECT_EQ(ReadFileBytes(path_),
            "[Morvane]\r\nStart=2006/06/04 01:00:00\r\nTimer=-5\r\n"
            "DialogMessage=\x8E\x9F\x82\xCD\x81\x48  no line break\r\n");
  EXPECT_EQ(ini.ReadInteger("Morvane", "Timer", 0), -5);
  // A fresh reader turns the stored bytes back into the same UTF-8 text, with the two spaces where
  // the line break was.
  EXPECT_EQ(IniFile(path_).ReadString("Morvane", "DialogMessage", ""), "次は？  no line break");
  // Only test.ini remains, so the update's temporary file is gone.
  EXPECT_EQ(FilesInFolder(), 1) << "no temporary file left";
}

TEST_F(IniFileTest, EveryValueReadsBackAsWritten) {
  // Values on both sides of the quoting rule: blanks or quotes at the ends, which need enclosing
  // quotes, and lone or inner quotes, which must not get them.
  const std::string values[] = {"  bye  ", "\tx",       "\vx\f", "x\x1A", "\"quoted\"", "\"",
                                "\"\"",    "a \"b\" c", " ",     "",      "\" half",    "end\""};
  for (const std::string& value : values) {
    Write(path_, "S", "A", value);
    EXPECT_EQ(IniFile(path_).ReadString("S", "A", "(default)"), value) << "[" << value << "]";
  }
}

TEST_F(IniFileTest, WriteKeepsThePermissionBits) {
  WriteFileBytes(path_, "[S]\nA=1\n");
  // Owner read and write plus group read: a mode the rewritten file must carry over from the old
  // one.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Write(path_, "S", "A", "2");
  EXPECT_EQ(fs::status(path_).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(IniFileTest, PathThatIsAFolderFailsToWrite) {
  // A folder at the file's path makes reading give the default and report Unreadable, and the
  // first write throws at once, before any UpdateFile.
  fs::create_directory(path_);
  IniFile ini(path_);
  EXPECT_EQ(ini.ReadString("S", "A", "d"), "d");
  EXPECT_TRUE(ini.Unreadable());
  EXPECT_THROW(ini.WriteString("S", "A", "1"), SettingsFileError);
}

// Every write goes into the one replacement of the file, or none does: here
// the file size limit fails the write half way, as a full disk would.
TEST_F(IniFileTest, FailedWriteLeavesTheFileAsItWasAndNoTemporary) {
  const std::string before = "[S]\r\nA=1\r\nB=2\r\n";
  WriteFileBytes(path_, before);
  IniFile ini(path_);
  ini.WriteString("S", "A", "9");
  // A 10000-byte value makes the new file larger than the 4096-byte limit set below, so writing it
  // fails part way.
  ini.WriteString("S", "B", std::string(10000, 'x'));
  ini.WriteInteger("S", "C", 3);
  try {
    const FileSizeLimit limit(4096);
    ini.UpdateFile();
    ADD_FAILURE() << "no error";
  } catch (const SettingsFileError& e) {
    EXPECT_EQ(e.what(), path_ + " に書き込めません");
  }
  // The original bytes are still there: none of the three writes reached the file.
  EXPECT_EQ(ReadFileBytes(path_), before);
  EXPECT_EQ(FilesInFolder(), 1) << "a temporary file is left";
}

TEST_F(IniFileTest, AnyContentLoadsAndStaysWritable) {
  std::mt19937 random(20240601);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  struct Case {
    const char* name;
    std::string content;
    std::string expected;  // value of S.A
  };
  // No content may break loading or the next write: a 10 MB value is cut to 2047 bytes, and the
  // garbled headers and keys give no S.A.
  const Case cases[] = {
      {"random bytes", noise, "(default)"},
      {"NUL bytes", std::string(100000, '\0'), "(default)"},
      {"10 MB line", std::string(10 << 20, 'x'), "(default)"},
      {"10 MB value", "[S]\nA=" + std::string(10 << 20, '=') + "\n", std::string(2047, '=')},
      {"10 MB header", "[" + std::string(10 << 20, '\x82') + "\n[S]\nA=1\n", "1"},
      {"a million empty lines", std::string(1 << 20, '\n') + "[S]\nA=1", "1"},
      {"unclosed header and lone bytes", "[S\n\xFF\x82\n=\n[\n]\nA=1\n", "(default)"},
      {"half-made headers and keys", "[S\r\nA\r\n=5\r\n[S]]\r\n", "(default)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.content, "S", "A"), c.expected) << c.name;
    // After each content, a write of S.B must still succeed and read back.
    Write(path_, "S", "B", "2");
    EXPECT_EQ(IniFile(path_).ReadString("S", "B", ""), "2") << c.name;
  }
}

}  // namespace

}  // namespace morvane
