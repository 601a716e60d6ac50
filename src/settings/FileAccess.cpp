/*
 * Writes a whole file by way of a temporary file beside it, with a WriteSteps object making each
 * system call, so the order of steps lives here and the system details live in its
 * implementations. WriteWholeFile resolves a link, probes the target and clears temporaries left
 * by killed saves. It then creates, writes and renames a temporary, and rewrites the file in place
 * only when a step is refused rather than failed. The path helpers cut and join paths at
 * PathSeparators; TemporaryNames makes names of the very shape IsTemporaryNameFor recognises.
 */
#include "settings/FileAccess.h"

#include <cstdio>
#include <string_view>

#include "settings/WriteSteps.h"

namespace morvane {

namespace {

// A killed save leaves its temporary file; one that a save still under way
// (another copy of the program) holds stays.
void RemoveStaleTemporaries(WriteSteps& steps, const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string fileName = NamePart(target);
  for (const std::string& name : steps.Names(folder)) {
    if (IsTemporaryNameFor(name, fileName)) steps.RemoveUnlessHeld(folder, name);
  }
}

// Tries fresh random names while each is taken; whatever is not put in place by the end is
// removed, so no failure leaves a temporary behind.
WriteSteps::Outcome ReplaceThroughTemporary(WriteSteps& steps, const std::string& target,
                                            const std::string& bytes) {
  using enum WriteSteps::Creation;
  TemporaryNames names;
  std::string temporary;
  WriteSteps::Creation created = NameTaken;
  for (int attempt = 0; attempt < 16 && created == NameTaken; ++attempt) {
    temporary = names.For(target);
    created = steps.CreateTemporary(temporary);
  }
  // Sixteen taken names in a row leave NameTaken, which counts as a failure, not a refusal, so no
  // in-place rewrite follows.
  if (created == Refused) return WriteSteps::Outcome::Refused;
  if (created != Created) return WriteSteps::Outcome::Failed;
  if (!steps.WriteTemporary(bytes)) {
    steps.Remove(temporary);
    return WriteSteps::Outcome::Failed;
  }
  const WriteSteps::Outcome outcome = steps.Replace(temporary, target);
  if (outcome != WriteSteps::Outcome::Done) steps.Remove(temporary);
  return outcome;
}

}  // namespace

bool WriteWholeFile(WriteSteps& steps, const std::string& path, const std::string& bytes,
                    const std::string& previous) {
  // A link is resolved first, so the write replaces the file it points to and the link stays.
  const std::optional<std::string> target = steps.Target(path);
  if (!target) return false;
  const WriteSteps::Found found = steps.Probe(*target);
  if (found == WriteSteps::Found::Unwritable) return false;
  // Cleanup runs only after the probe, so a target that cannot be written leaves its folder
  // untouched.
  RemoveStaleTemporaries(steps, *target);
  switch (ReplaceThroughTemporary(steps, *target, bytes)) {
    case WriteSteps::Outcome::Done: return true;
    case WriteSteps::Outcome::Failed: return false;
    case WriteSteps::Outcome::Refused: break;
  }
  // Only a file that is already there and writable is rewritten in place; when the probe found
  // Nothing, the refused replace is the end of it.
  return found == WriteSteps::Found::WritableFile && steps.RewriteInPlace(bytes, previous);
}

bool WriteWholeFile(const std::string& path, const std::string& bytes,
                    const std::string& previous) {
  // A fresh set of steps for each call, since the steps keep state from the probe to the rewrite.
  return WriteWholeFile(*SystemWriteSteps(), path, bytes, previous);
}

std::string FolderPart(const std::string& path) {
  const std::size_t at = path.find_last_of(PathSeparators);
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string NamePart(const std::string& path) {
  const std::size_t at = path.find_last_of(PathSeparators);
  return at == std::string::npos ? path : path.substr(at + 1);
}

// "/etc/app.ini" gives "/etc", "/app.ini" gives "/", and "app.ini" gives ".".
std::string FolderOf(const std::string& path) {
  const std::string folder = FolderPart(path);
  if (folder.empty()) return ".";
  // The root keeps its separator; any other folder loses it.
  return folder.size() == 1 ? folder : folder.substr(0, folder.size() - 1);
}

// "a" and "b" give "a/b", "a/" and "b" give "a/b", and "" and "b" give "b".
std::string JoinPath(const std::string& folder, const std::string& name) {
  const bool separated =
      !folder.empty() && std::string_view(PathSeparators).find(folder.back()) != std::string::npos;
  if (folder.empty() || separated) return folder + name;
  return folder + PathSeparators[0] + name;
}

bool IsTemporaryNameFor(const std::string& name, const std::string& fileName) {
  constexpr std::string_view Suffix = ".tmp";
  constexpr std::size_t Digits = 8;
  // For app.ini the one shape that matches is app.ini.0a1b2c3d.tmp; the length check comes first,
  // so the index reads below stay in range.
  if (name.size() != fileName.size() + 1 + Digits + Suffix.size()) return false;
  if (!name.starts_with(fileName) || name[fileName.size()] != '.' || !name.ends_with(Suffix)) {
    return false;
  }
  for (std::size_t at = fileName.size() + 1; at < fileName.size() + 1 + Digits; ++at) {
    const char c = name[at];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string TemporaryNames::For(const std::string& path) {
  char suffix[16];
  // %08x pads to eight lowercase hex digits, the shape IsTemporaryNameFor checks; the 13
  // characters and their terminator fit in 16 bytes.
  std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random_()));
  return path + suffix;
}

}  // namespace morvane
