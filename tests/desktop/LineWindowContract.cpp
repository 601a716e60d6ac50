#include "LineWindowContract.h"

namespace morvane {

namespace {

// A length or thickness of 0 or below reads 0, and the line without an area
// goes on existing for the desktop, shown and focused, until one shows it
// again. The cases run one after the other on the same window.
TEST_P(LineWindowContract, PlacedAsAskedAndStillShownAndFocusedWithoutArea) {
  struct Case {
    const char* name;
    port::Bounds bounds;
    port::Bounds reported;
  };
  const Case cases[] = {
      {"ordinary", {5, 6, 700, 3}, {5, 6, 700, 3}},
      {"left of and above the screen", {-800, -2, 1600, 1}, {-800, -2, 1600, 1}},
      {"the longest window", {0, 10, 32767, 1}, {0, 10, 32767, 1}},
      {"zero length", {5, 6, 0, 3}, {5, 6, 0, 3}},
      {"negative length", {5, 6, -40, 3}, {5, 6, 0, 3}},
      {"zero thickness", {5, 6, 700, 0}, {5, 6, 700, 0}},
      {"negative thickness", {5, 6, 700, -1}, {5, 6, 700, 0}},
      {"an area again", {7, 8, 300, 4}, {7, 8, 300, 4}},
  };
  port::LineWindow& window = line->Window();
  window.SetBounds({1, 2, 3, 4});
  EXPECT_FALSE(line->Shown()) << "placed before the first showing";
  EXPECT_EQ(window.GetBounds(), (port::Bounds{1, 2, 3, 4})) << "placed before the first showing";
  ASSERT_TRUE(line->ShowFocused());
  for (const Case& c : cases) {
    window.SetBounds(c.bounds);
    EXPECT_EQ(window.GetBounds(), c.reported) << c.name;
    EXPECT_TRUE(line->Shown()) << c.name;
    EXPECT_TRUE(line->Focused()) << c.name;
  }
}

}  // namespace

}  // namespace morvane
