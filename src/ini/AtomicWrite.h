// Replacing a file so that it holds either its old bytes or all of the new
// ones, whatever happens in between: a crash or a full disk never leaves a
// truncated settings file.
#pragma once

#include <filesystem>
#include <string>

// Writes the bytes to a temporary file beside the target, flushes them to the
// disk and renames the temporary file over the target. Refuses a target file
// without any write permission bit, and on POSIX a folder without one, since
// the rename alone would go through (always so for root). The new file keeps
// the old one's permission bits. On any failure the target stays as it was,
// no temporary file is left, and the result is false.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& target,
                                       const std::string& bytes);
