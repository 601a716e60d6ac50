/*
 * Checks that IsDigits accepts only a non-empty run of the ASCII digits 0 to 9, of any length, and
 * rejects signs, spaces, separators and other scripts.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/IsDigits.h"

namespace morvane {

namespace {

TEST(IsDigitsTest, OnlyANonEmptyRunOfAsciiDigits) {
  struct Case {
    std::string text;
    bool digits;
  };
  // The last case holds a NUL between two digits, built with an explicit length so that the byte
  // is kept.
  const Case cases[] = {
      {"0", true},
      {"0123456789", true},
      {"99999999999999999999999999", true},
      {"", false},
      {" 1", false},
      {"1 ", false},
      {"-1", false},
      {"+1", false},
      {"1.0", false},
      {"1e3", false},
      {"0x1F", false},
      {"/", false},  // the characters either side of the digits
      {":", false},
      {"１２", false},  // full-width digits
      {std::string("1\0"
                   "2",
                   3),
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDigits(c.text), c.digits) << "'" << c.text << "'";
}

}  // namespace

}  // namespace morvane
