#include <gtest/gtest.h>

#include <string>

#include "text/Cp932.h"

namespace morvane {

namespace {

const std::string Replacement = "\xEF\xBF\xBD";  // U+FFFD

struct RoundTrip {
  const char* utf8;
  std::string cp932;
};

TEST(Cp932, ConvertsBothWaysIncludingWindowsOnlyCharacters) {
  const RoundTrip cases[] = {
      {.utf8 = "", .cp932 = ""},
      {.utf8 = "2006/06/04 01:00:00", .cp932 = "2006/06/04 01:00:00"},
      {.utf8 = "時間がきました、お次は？",
       .cp932 = "\x8E\x9E\x8A\xD4\x82\xAA\x82\xAB\x82\xDC\x82\xB5\x82\xBD\x81\x41\x82\xA8\x8E\x9F"
                "\x82\xCD\x81\x48"},
      // The wave dash as Windows maps it, an NEC and an IBM extension.
      {.utf8 = "～①髙", .cp932 = "\x81\x60\x87\x40\xFB\xFC"},
      {.utf8 = "ｱｲ", .cp932 = "\xB1\xB2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
  }
}

TEST(Cp932, BytesThatDoNotDecodeBecomeOneReplacementEach) {
  struct Case {
    std::string cp932;
    std::string utf8;
  };
  const Case cases[] = {
      // An unassigned double-byte code counts as one character.
      {.cp932 = "a\x85\x40"
                "b",
       .utf8 = "a" + Replacement + "b"},
      // A lead byte without a trail byte, inside and at the end.
      {.cp932 = "\x82"
                "!",
       .utf8 = Replacement + "!"},
      {.cp932 = "a\x82", .utf8 = "a" + Replacement},
      {.cp932 = "\xFF\xFF", .utf8 = Replacement + Replacement},
      {.cp932 = std::string("a\0b", 3), .utf8 = std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
}

TEST(Cp932, CharactersCp932LacksBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp932("café"), "caf?");
  EXPECT_EQ(Utf8ToCp932("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToCp932("a\xFF"
                        "b"),
            "a?b");                          // not UTF-8 at all
  EXPECT_EQ(Utf8ToCp932("\xE3\x81"), "??");  // cut-off sequence
}

}  // namespace

}  // namespace morvane
