/*
 * Checks the version and notice texts. VersionText quotes the name with .exe, joins the first two
 * pieces with a dot and appends the rest directly, and NoticeText shows a year range when given a
 * year earlier than NoticeYear.
 */
#include <gtest/gtest.h>

#include "text/VersionText.h"

namespace morvane {

namespace {

TEST(VersionTextTest, JoinsThePieces) {
  EXPECT_EQ(VersionText("A", "1", "2", "b", "c"), "\"A.exe\"  version 1.2bc");
  EXPECT_EQ(VersionText("A", "1", "2", "", ""), "\"A.exe\"  version 1.2");
  EXPECT_EQ(VersionLine(), "\"Morvane.exe\"  version 2.0");
  EXPECT_EQ(HelpFileName(), "Morvane20.txt");
}

TEST(VersionTextTest, NoticeNamesASingleYearOrARange) {
  EXPECT_EQ(NoticeText("2006"), "Copyright (C) 2006 Morvane developers");
  EXPECT_EQ(NoticeText("2004"), "Copyright (C) 2004-2006 Morvane developers");
  EXPECT_EQ(NoticeText(NoticeYear), "Copyright (C) 2006 Morvane developers");
}

}  // namespace

}  // namespace morvane
