/*
 * Tests the decimal integer parsers. ParseInt32 and ParseInt64 return the value or throw
 * ParseError with a message quoting the text, while TryParseInt32 returns true or false and writes
 * its output only on success.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "text/IntConv.h"
#include "text/ParseError.h"

namespace morvane {

namespace {

struct Int32Case {
  const char* text;
  int32_t value;
};

TEST(IntConv, ParseInt32TakesSignedDecimalInRange) {
  const Int32Case cases[] = {
      {.text = "0", .value = 0},
      {.text = "-5", .value = -5},
      {.text = "+16", .value = 16},
      {.text = "0007", .value = 7},
      {.text = "-0", .value = 0},
      {.text = "2147483647", .value = std::numeric_limits<int32_t>::max()},
      {.text = "-2147483648", .value = std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseInt32(c.text), c.value) << c.text;
    // Seeded with 99, which no case parses to, so a success that failed to write the output would
    // show.
    int32_t value = 99;
    EXPECT_TRUE(TryParseInt32(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(IntConv, ParseInt32RefusesEverythingElseWithTheMessage) {
  // The refused texts cover bare signs, stray characters, surrounding spaces, other number
  // notations, a full-width digit and values one past each end of the int32 range.
  const char* cases[] = {
      "",    "+",    "-",   "42s",   "4.5", " 7",         "7 ",          "+-5",
      "--5", "0x10", "$10", "1,000", "１",  "2147483648", "-2147483649", "99999999999999999999999"};
  for (const std::string text : cases) {
    try {
      (void)ParseInt32(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ParseError& e) {
      EXPECT_EQ(e.what(), "'" + text + "' は整数ではありません");
    }
    int32_t value = 99;
    EXPECT_FALSE(TryParseInt32(text, value)) << text;
    // A refused text must leave the output holding the 99 it was seeded with.
    EXPECT_EQ(value, 99) << text;
  }
}

TEST(IntConv, ParseInt64CoversTheWholeInt64Range) {
  // One past the int32 maximum must still parse here.
  EXPECT_EQ(ParseInt64("2147483648"), int64_t{2147483648});
  EXPECT_EQ(ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_THROW((void)ParseInt64("9223372036854775808"), ParseError);
  EXPECT_THROW((void)ParseInt64("-9223372036854775809"), ParseError);
  EXPECT_THROW((void)ParseInt64("12a"), ParseError);
}

}  // namespace

}  // namespace morvane
