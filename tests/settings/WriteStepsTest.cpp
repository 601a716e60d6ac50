// The one order of a save, whatever system gives its steps: when the file
// is replaced, when it is rewritten in place, and when the save gives up
// without touching it. The steps on real files are the other suites' work.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/FileAccess.h"
#include "settings/WriteSteps.h"

namespace morvane {

namespace {

// The scripted steps never touch a disk, so these paths need not exist.
constexpr const char* Path = "/data/Morvane.ini";
constexpr const char* Link = "/data/link.ini";

// Steps that answer from a script and note what was asked of them.
class ScriptedWriteSteps final : public WriteSteps {
 public:
  // Each field scripts one step's answer, and the defaults make every step succeed; calls records
  // each step as a string so a test can compare the whole order.
  std::optional<std::string> target = std::string(Path);
  Found found = Found::WritableFile;
  std::vector<std::string> names;
  std::deque<Creation> creations;  // one a try; Created when none is left
  bool written = true;
  Outcome replaced = Outcome::Done;
  bool rewritten = true;
  std::vector<std::string> calls;

  std::optional<std::string> Target(const std::string& path) override {
    calls.push_back("target " + path);
    // nullopt answers as a link that leads nowhere.
    return target;
  }
  Found Probe(const std::string& file) override {
    calls.push_back("probe " + file);
    return found;
  }
  std::vector<std::string> Names(const std::string& folder) override {
    calls.push_back("names " + folder);
    return names;
  }
  void RemoveUnlessHeld(const std::string& folder, const std::string& name) override {
    calls.push_back("remove unless held " + folder + " " + name);
  }
  Creation CreateTemporary(const std::string& path) override {
    // Temporary names change from try to try, so they are logged as plain "create temporary" and
    // the expected lists stay fixed.
    calls.push_back(IsTemporaryFor(path) ? "create temporary" : "create " + path);
    // Once the queue is empty every further try succeeds: two scripted NameTaken give a third try
    // that is Created.
    if (creations.empty()) return Creation::Created;
    const Creation next = creations.front();
    creations.pop_front();
    return next;
  }
  bool WriteTemporary(const std::string& bytes) override {
    calls.push_back("write " + bytes);
    return written;
  }
  Outcome Replace(const std::string& temporary, const std::string& file) override {
    calls.push_back((IsTemporaryFor(temporary) ? "replace with temporary " : "replace with ") +
                    file);
    return replaced;
  }
  void Remove(const std::string& path) override {
    calls.push_back(IsTemporaryFor(path) ? "remove temporary" : "remove " + path);
  }
  bool RewriteInPlace(const std::string& bytes, const std::string& previous) override {
    calls.push_back("rewrite " + bytes + " over " + previous);
    return rewritten;
  }

 private:
  // A fresh name beside the target, as the save makes them.
  [[nodiscard]] bool IsTemporaryFor(const std::string& path) const {
    // Compares with the scripted target rather than the saved path, so when saving through a link
    // the temporary must sit beside the link's target.
    return target && FolderPart(path) == FolderPart(*target) &&
           IsTemporaryNameFor(NamePart(path), NamePart(*target));
  }
};

TEST(WriteStepsTest, TheFileIsReplacedElseRewrittenInPlaceOnlyWhenRefused) {
  using enum WriteSteps::Outcome;
  using Creation = WriteSteps::Creation;
  using Found = WriteSteps::Found;
  const std::string probe = std::string("probe ") + Path;
  const std::string replace = std::string("replace with temporary ") + Path;
  struct Case {
    const char* name;
    std::function<void(ScriptedWriteSteps&)> script;
    bool saved;
    // The calls shown are only what follows these three.
    std::vector<std::string> calls;  // after the target, the probe and the names
  };
  // Traced cases: two taken names then the default give three creations and a write; sixteen taken
  // names end the save with no seventeenth try and nothing written.
  const Case cases[] = {
      {"replaced", [](ScriptedWriteSteps&) {}, true, {"create temporary", "write new", replace}},
      {"no file yet",
       [](ScriptedWriteSteps& s) { s.found = Found::Nothing; },
       true,
       {"create temporary", "write new", replace}},
      {"a taken name tries the next",
       [](ScriptedWriteSteps& s) {
         s.creations = {Creation::NameTaken, Creation::NameTaken};
       },
       true,
       {"create temporary", "create temporary", "create temporary", "write new", replace}},
      {"sixteen taken names give up",
       [](ScriptedWriteSteps& s) { s.creations.assign(16, Creation::NameTaken); }, false,
       std::vector<std::string>(16, "create temporary")},
      {"a folder that refuses a new file",
       [](ScriptedWriteSteps& s) { s.creations = {Creation::Refused}; },
       true,
       {"create temporary", "rewrite new over old"}},
      {"a folder that refuses a new file, and no file",
       [](ScriptedWriteSteps& s) {
         s.creations = {Creation::Refused};
         s.found = Found::Nothing;
       },
       false,
       {"create temporary"}},
      {"a creation that fails",
       [](ScriptedWriteSteps& s) { s.creations = {Creation::Failed}; },
       false,
       {"create temporary"}},
      {"a temporary file that cannot be written",
       [](ScriptedWriteSteps& s) { s.written = false; },
       false,
       {"create temporary", "write new", "remove temporary"}},
      {"a refused replacement",
       [](ScriptedWriteSteps& s) { s.replaced = Refused; },
       true,
       {"create temporary", "write new", replace, "remove temporary", "rewrite new over old"}},
      {"a refused replacement, and a rewrite that fails",
       [](ScriptedWriteSteps& s) {
         s.replaced = Refused;
         s.rewritten = false;
       },
       false,
       {"create temporary", "write new", replace, "remove temporary", "rewrite new over old"}},
      {"a replacement that fails",
       [](ScriptedWriteSteps& s) { s.replaced = Failed; },
       false,
       {"create temporary", "write new", replace, "remove temporary"}},
  };
  for (const Case& c : cases) {
    ScriptedWriteSteps steps;
    c.script(steps);
    // The third argument is the new contents and the fourth the previous ones, which appear in the
    // rewrite log as "new over old".
    EXPECT_EQ(WriteWholeFile(steps, Path, "new", "old"), c.saved) << c.name;
    // Every run begins by resolving the target, probing it and listing its folder, in that order.
    std::vector<std::string> calls = {std::string("target ") + Path, probe, "names /data"};
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(steps.calls, calls) << c.name;
  }
}

TEST(WriteStepsTest, OnlyTheFilesOwnTemporariesAreRemovedAndOnlyFromTheLinksTarget) {
  ScriptedWriteSteps steps;
  steps.target = "/real/Morvane.ini";
  // Only the two names of this file's own form with eight lowercase digits are expected to go; the
  // dot entries, the file itself, the uppercase and seven-digit variants and another file's
  // temporary stay.
  steps.names = {".",
                 "..",
                 "Morvane.ini",
                 "Morvane.ini.0badf00d.tmp",
                 "Morvane.ini.0BADF00D.tmp",
                 "Morvane.ini.0badf00.tmp",
                 "Other.ini.0badf00d.tmp",
                 "Morvane.ini.12345678.tmp"};
  EXPECT_TRUE(WriteWholeFile(steps, Link, "new", "old"));
  // Removals come before the first creation and use the target's folder /real, not the link's
  // /data.
  EXPECT_EQ(
      std::vector<std::string>(steps.calls.begin(), steps.calls.begin() + 5),
      (std::vector<std::string>{std::string("target ") + Link, "probe /real/Morvane.ini",
                                "names /real", "remove unless held /real Morvane.ini.0badf00d.tmp",
                                "remove unless held /real Morvane.ini.12345678.tmp"}));
  EXPECT_EQ(steps.calls[5], "create temporary");
}

TEST(WriteStepsTest, AFileThatCannotBeWrittenOrALinkToNowhereIsLeftAlone) {
  ScriptedWriteSteps unwritable;
  // An unwritable file stops the save after the probe: no listing, no cleanup and no creation.
  unwritable.found = WriteSteps::Found::Unwritable;
  EXPECT_FALSE(WriteWholeFile(unwritable, Path, "new", "old"));
  EXPECT_EQ(unwritable.calls, (std::vector<std::string>{std::string("target ") + Path,
                                                        std::string("probe ") + Path}));

  ScriptedWriteSteps nowhere;
  // A link that leads nowhere stops the save right after Target.
  nowhere.target = std::nullopt;
  EXPECT_FALSE(WriteWholeFile(nowhere, Link, "new", "old"));
  EXPECT_EQ(nowhere.calls, (std::vector<std::string>{std::string("target ") + Link}));
}

}  // namespace

}  // namespace morvane
