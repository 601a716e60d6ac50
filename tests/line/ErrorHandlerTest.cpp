// The application title and the error box's text.
#include <gtest/gtest.h>

#include "app/ProgramTitle.h"
#include "line/ErrorHandler.h"

namespace morvane {

namespace {

TEST(ApplicationTitleTest, NameUpToTheFirstDotWithTheRestInLowerCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/tools/Morvane", "Morvane"},
      {"/opt/tools/MORVANE.EXE", "Morvane"},
      {"/opt/tools/my.timer.exe", "my"},
      {"/opt/v2.0/Morvane", "Morvane"},  // a dot in a folder is no extension
      {"/opt/tools/.hidden", ""},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(ProgramTitle(path), title) << path;
}

TEST(ErrorBoxTextTest, DotAddedWhenTheLastCharacterSortsAfterIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"'x' は整数ではありません", "'x' は整数ではありません."},
      {"cannot write", "cannot write."},
      {"done.", "done."},
      {"what?", "what?."},  // "?" sorts after "."
      {"wow!", "wow!"},
      {"(1)", "(1)"},
      {"", ""},
  };
  for (const auto& [message, text] : cases) EXPECT_EQ(ErrorBoxText(message), text) << message;
}

}  // namespace

}  // namespace morvane
