/*
 * Decides where the settings file lies. LocateSettings prefers "<name>.ini" beside the program and
 * falls back to the user's settings folder only when no file lies there and the program's folder
 * refuses new files. CanCreateFilesIn is that folder test, made per system.
 */
#include "settings/SettingsLocation.h"

#include <fcntl.h>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "settings/FileAccess.h"
#ifdef _WIN32
#include "text/WideText.h"
#endif

namespace morvane {

std::string ProgramFileStem(const std::string& programFilePath) {
  // The extension starts at the last "." of the file name; a "." in a folder
  // name does not count, and a name without one keeps all of it.
  const std::string name = NamePart(programFilePath);
  // For "Morvane.v2.exe" the dot before "exe" is the last one, so the stem is "Morvane.v2".
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

SettingsLocation LocateSettings(const std::string& programFilePath, const std::string& name,
                                const std::function<std::string()>& userSettingsFolder) {
  const std::string iniName = name + ".ini";
  const std::string beside = AbsolutePath(FolderPart(programFilePath) + iniName);
  // A file already beside the program keeps that place even in a folder that takes no new files.
  if (IsFile(beside) || CanCreateFilesIn(FolderPart(beside))) {
    return {beside, name, false};
  }
  // The folder callback is called here only, once the file cannot stay beside the program.
  const std::string userFolder = userSettingsFolder ? userSettingsFolder() : std::string();
  if (userFolder.empty()) return {beside, name, false};
  return {JoinPath(userFolder, iniName), name, true};
}

SettingsLocation LocateSettings(const std::string& programFilePath,
                                const std::function<std::string()>& userSettingsFolder) {
  return LocateSettings(programFilePath, ProgramFileStem(programFilePath), userSettingsFolder);
}

#ifdef _WIN32
bool CanCreateFilesIn(const std::string& folder) {
  // Windows decides by the folder's access list, which only an attempt reads.
  TemporaryNames names;
  const std::string probe = JoinPath(folder, ".morvane");
  // A name that exists already (EEXIST) tries the next name, up to 16; any other error answers no,
  // and _O_TEMPORARY removes the probe on close.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::wstring wide = Widen(names.For(probe));
    const int fd =
        _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      _close(fd);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}
#else
bool CanCreateFilesIn(const std::string& folder) {
  // An empty folder means the current directory; creating entries needs write and search rights,
  // checked with the effective identity.
  const std::string where = folder.empty() ? std::string(".") : folder;
  return faccessat(AT_FDCWD, where.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
#endif

}  // namespace morvane
