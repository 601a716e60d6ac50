// The few file operations the settings file needs, over the system's own
// calls (POSIX on Linux, Win32 on Windows), so that the settings engine
// carries no stream or file-system library. Paths are UTF-8 texts.
#pragma once

#include <random>
#include <string>

namespace morvane {

#ifdef _WIN32
inline constexpr const char* PathSeparators = "\\/";
#else
inline constexpr const char* PathSeparators = "/";
#endif

enum class ReadResult {
  Read,
  Missing,     // nothing at the path, or no folder for it
  Unreadable,  // something is there, but its bytes could not be read
};

struct FileContent {
  ReadResult result = ReadResult::Missing;
  std::string bytes;
};

[[nodiscard]] FileContent ReadWholeFile(const std::string& path);

// Gives the file its new bytes, through a link to the file it points to.
// Refuses (false) a file the process may not write: what counts is an
// attempt to open it for writing, never its permission bits.
//
// The file is replaced at once: the bytes go to a temporary file beside it,
// which is flushed, takes the old file's mode (and owner, where the process
// may keep it) and is renamed over it; then the folder is flushed. A crash
// leaves the old file or the new one, whole. Temporary files that an earlier
// crash left are removed first.
//
// When the folder takes no temporary file, or the rename is refused, but
// the file itself is writable, the file is rewritten in place; a failure
// half way writes `previous` back. Only this path can leave a mixed file,
// and only when the process dies during it.
//
// On failure the file stays as it was and no temporary file is left.
[[nodiscard]] bool WriteWholeFile(const std::string& path, const std::string& bytes,
                                  const std::string& previous);

// The path made absolute against the current folder; as it was when that
// cannot be known.
[[nodiscard]] std::string AbsolutePath(const std::string& path);

// A path cut at its last separator: the folder part keeps the separator (""
// for a bare name), so that FolderPart(path) + NamePart(path) == path.
[[nodiscard]] std::string FolderPart(const std::string& path);
[[nodiscard]] std::string NamePart(const std::string& path);

// The folder of path as a path of its own: "." for a bare name, the root
// for a file in it.
[[nodiscard]] std::string FolderOf(const std::string& path);

// name inside folder, with the system's separator between them when folder
// has none at its end.
[[nodiscard]] std::string JoinPath(const std::string& folder, const std::string& name);

// Whether path names a file, not a folder (links followed).
[[nodiscard]] bool IsFile(const std::string& path);

// Creates folder and the folders above it that are missing. A failure shows
// when a file is written there.
void CreateFolders(const std::string& folder);

// The name of a temporary file WriteWholeFile may leave when it is killed:
// the file's own name, "." and eight hexadecimal digits, ".tmp".
[[nodiscard]] bool IsTemporaryNameFor(const std::string& name, const std::string& fileName);

// Fresh temporary names for a path, as IsTemporaryNameFor knows them; a
// creator tries a few in turn when one is taken.
class TemporaryNames {
 public:
  [[nodiscard]] std::string For(const std::string& path);

 private:
  std::random_device random_;
};

}  // namespace morvane
