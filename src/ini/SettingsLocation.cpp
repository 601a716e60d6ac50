#include "ini/SettingsLocation.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include "common/Utf8Path.h"

namespace fs = std::filesystem;

SettingsLocation LocateSettings(const std::string& programFilePath,
                                const std::string& userSettingsFolder) {
  const fs::path program = PathFromUtf8(programFilePath);
  // The extension starts at the last "." of the file name; a "." in a folder
  // name does not count, and a name without one keeps all of it.
  const std::string name = PathToUtf8(program.filename());
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const fs::path iniName = PathFromUtf8(stem + ".ini");

  const fs::path relative = program.parent_path() / iniName;
  std::error_code error;
  fs::path beside = fs::absolute(relative, error);
  if (error) beside = relative;
  if (userSettingsFolder.empty() || fs::is_regular_file(beside, error) ||
      CanCreateFilesIn(beside.parent_path())) {
    return {PathToUtf8(beside), stem, false};
  }
  return {PathToUtf8(PathFromUtf8(userSettingsFolder) / iniName), stem, true};
}

#ifdef _WIN32
bool CanCreateFilesIn(const fs::path& folder) {
  // Windows decides by the folder's access list, which only an attempt reads.
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    wchar_t name[32];
    std::swprintf(name, 32, L".morvane-%08x.tmp", static_cast<unsigned>(random()));
    const int fd = _wopen((folder / name).c_str(),
                          _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      _close(fd);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}
#else
bool CanCreateFilesIn(const fs::path& folder) {
  const fs::path where = folder.empty() ? fs::path(".") : folder;
  return faccessat(AT_FDCWD, where.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
#endif
