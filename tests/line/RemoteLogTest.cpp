// Notes about commands from other processes: what another process sent is
// escaped and cut, and a flood of notes is thinned out.
#include <gtest/gtest.h>

#include "line/RemoteLog.h"

namespace morvane {

namespace {

TEST(RemoteLogTest, OutsideBytesAreEscapedAndCut) {
  struct Case {
    std::string text;
    std::string logged;
  };
  const Case cases[] = {
      {"unknown argument '--wat'", "unknown argument '--wat'"},
      {"残り 41:23", "残り 41:23"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {std::string("a\0b\r\n\t\x7f", 7), "a\\x00b\\x0d\\x0a\\x09\\x7f"},
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},                     // C1 CSI
      {"\xc3\xa9", "\xc3\xa9"},             // é
      {"\xff\xfe", "\\xff\\xfe"},           // no UTF-8
      {"\xe3\x81", "\\xe3\\x81"},           // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {std::string(250, 'x'), std::string(200, 'x') + "..."},
      {std::string(199, 'x') + "残", std::string(199, 'x') + "..."},  // at a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoggableText(c.text), c.logged) << ::testing::PrintToString(c.text);
  }
}

TEST(RemoteLogTest, AFloodGivesAFewNotesASecondAndCountsTheRest) {
  std::vector<std::string> lines;
  RemoteLog log([&](const std::string& line) { lines.push_back(line); });
  for (int i = 0; i < 1000; ++i) log.Note(10'000 + i / 10, "dropped a command: \x1b]0;x\x07");
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(RemoteNotesPerSecond));
  EXPECT_EQ(lines.front(), "Morvane: dropped a command: \\x1b]0;x\\x07\n");
  log.Note(11'000, "again");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(RemoteNotesPerSecond) + 1);
  EXPECT_EQ(lines.back(), "Morvane: (995 notes left out) again\n");
  log.Note(11'001, "and again");
  EXPECT_EQ(lines.back(), "Morvane: and again\n");
}

}  // namespace

}  // namespace morvane
