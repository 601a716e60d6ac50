/*
 * Tests the UTF-8 helpers against one shared table. Utf8Length counts characters, Utf8LastChar
 * returns the final character or 0 when the text is empty, and Utf8Copy takes a run of characters
 * by start index and count. Each malformed byte counts as one character that reads as U+FFFD.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "text/Utf8.h"

namespace morvane {

namespace {

struct Case {
  const char* name;
  std::string text;
  std::size_t length;
  char32_t last;
};

// In the malformed cases each bad byte counts as one character, so the two-byte cut-off sequence
// after 'a' gives length 3 and ends in U+FFFD.
const Case cases[] = {
    {.name = "empty", .text = "", .length = 0, .last = 0},
    {.name = "ascii", .text = "abc.", .length = 4, .last = U'.'},
    {.name = "japanese", .text = "時刻ではありません", .length = 9, .last = U'ん'},
    {.name = "four bytes", .text = "a\U0001F600", .length = 2, .last = U'\U0001F600'},
    {.name = "two bytes", .text = "\u00e9t\u00e9", .length = 3, .last = U'\u00e9'},
    {.name = "lone continuation",
     .text = "a\x80"
             "b",
     .length = 3,
     .last = U'b'},
    {.name = "cut at the end", .text = "a\xe6\x99", .length = 3, .last = 0xFFFD},
    {.name = "cut in the middle",
     .text = "\xe6\x99"
             "a",
     .length = 3,
     .last = U'a'},
    {.name = "overlong", .text = "\xc0\xaf", .length = 2, .last = 0xFFFD},
    {.name = "surrogate", .text = "\xed\xa0\x80", .length = 3, .last = 0xFFFD},
    {.name = "beyond U+10FFFF", .text = "\xf4\x90\x80\x80", .length = 4, .last = 0xFFFD},
    {.name = "cp932 bytes", .text = "\x8e\x9e\x8d\x8f", .length = 4, .last = 0xFFFD},
    {.name = "nul inside", .text = std::string("a\0b", 3), .length = 3, .last = U'b'},
};

TEST(Utf8Test, LengthAndLastCharacter) {
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8Length(c.text), c.length) << c.name;
    EXPECT_EQ(Utf8LastChar(c.text), c.last) << c.name;
  }
}

// Copying character by character gives the text back byte for byte, so no
// byte is lost or doubled, whatever the text holds.
TEST(Utf8Test, CopiesOfSingleCharactersRebuildTheText) {
  for (const Case& c : cases) {
    std::string rebuilt;
    // Each piece must itself count as one character, which catches a copy that splits a sequence
    // or joins a bad byte to its neighbour.
    for (std::size_t i = 0; i < c.length; ++i) {
      const std::string one = Utf8Copy(c.text, i, 1);
      EXPECT_EQ(Utf8Length(one), 1u) << c.name << " at " << i;
      rebuilt += one;
    }
    EXPECT_EQ(rebuilt, c.text) << c.name;
  }
}

TEST(Utf8Test, CopyCountsCharacters) {
  // Six characters in ten bytes. Index 6 is one past the end and gives an empty result, and any
  // count larger than what remains stops at the end.
  const std::string text = "ab時刻cd";
  EXPECT_EQ(Utf8Copy(text, 0, 3), "ab時");
  EXPECT_EQ(Utf8Copy(text, 2, 2), "時刻");
  EXPECT_EQ(Utf8Copy(text, 3, 100), "刻cd");
  EXPECT_EQ(Utf8Copy(text, 4, static_cast<std::size_t>(-1)), "cd");
  EXPECT_EQ(Utf8Copy(text, 6, 1), "");
  EXPECT_EQ(Utf8Copy(text, static_cast<std::size_t>(-1), static_cast<std::size_t>(-1)), "");
  EXPECT_EQ(Utf8Copy(text, 1, 0), "");
}

}  // namespace

}  // namespace morvane
