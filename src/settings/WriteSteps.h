// The steps of a save that each system takes its own way, over its own
// calls; FileAccess.cpp runs them in the one order of WriteWholeFile. One
// object serves one save and keeps the handles it opens.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

class WriteSteps {
 public:
  // What the open for writing found at the target.
  enum class Found { WritableFile, Nothing, Unwritable };
  enum class Creation { Created, NameTaken, Refused, Failed };
  // Refused: the folder or the file said no, and the file itself may still
  // be rewritten in place.
  enum class Outcome { Done, Refused, Failed };

  virtual ~WriteSteps() = default;

  // The file that a link at path leads to; path itself when it is no link;
  // nullopt for a link that leads nowhere.
  [[nodiscard]] virtual std::optional<std::string> Target(const std::string& path) = 0;
  // The open is the test of writability: what counts is what the process
  // may do, never the permission bits. Unwritable also for anything that is
  // not a plain file.
  [[nodiscard]] virtual Found Probe(const std::string& target) = 0;
  // The names of the files in folder; none when it cannot be read.
  [[nodiscard]] virtual std::vector<std::string> Names(const std::string& folder) = 0;
  // Removes the temporary file name of folder unless a save under way
  // holds it.
  virtual void RemoveUnlessHeld(const std::string& folder, const std::string& name) = 0;
  // A new file at path, held by this save alone; like the target (mode,
  // owner) where the system gives a new file that at creation.
  [[nodiscard]] virtual Creation CreateTemporary(const std::string& path) = 0;
  // Writes the bytes to the created file, flushes and closes it.
  [[nodiscard]] virtual bool WriteTemporary(const std::string& bytes) = 0;
  // The temporary file takes the target's place, for good.
  [[nodiscard]] virtual Outcome Replace(const std::string& temporary,
                                        const std::string& target) = 0;
  virtual void Remove(const std::string& path) = 0;
  // The probed file's bytes rewritten where they stand; a failure half way
  // writes previous back.
  [[nodiscard]] virtual bool RewriteInPlace(const std::string& bytes,
                                            const std::string& previous) = 0;
};

// The steps of this system, for one save.
[[nodiscard]] std::unique_ptr<WriteSteps> SystemWriteSteps();

// WriteWholeFile (FileAccess.h) over the given steps.
[[nodiscard]] bool WriteWholeFile(WriteSteps& steps, const std::string& path,
                                  const std::string& bytes, const std::string& previous);

}  // namespace morvane
