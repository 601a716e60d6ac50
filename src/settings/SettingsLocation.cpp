#include "settings/SettingsLocation.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <random>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "settings/FileAccess.h"

SettingsLocation LocateSettings(const std::string& programFilePath,
                                const std::function<std::string()>& userSettingsFolder) {
  // The extension starts at the last "." of the file name; a "." in a folder
  // name does not count, and a name without one keeps all of it.
  const std::string name = fileaccess::NamePart(programFilePath);
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string iniName = stem + ".ini";

  const std::string beside =
      fileaccess::AbsolutePath(fileaccess::FolderPart(programFilePath) + iniName);
  if (fileaccess::IsFile(beside) || CanCreateFilesIn(fileaccess::FolderPart(beside))) {
    return {beside, stem, false};
  }
  const std::string userFolder = userSettingsFolder ? userSettingsFolder() : std::string();
  if (userFolder.empty()) return {beside, stem, false};
  return {fileaccess::JoinPath(userFolder, iniName), stem, true};
}

#ifdef _WIN32
bool CanCreateFilesIn(const std::string& folder) {
  // Windows decides by the folder's access list, which only an attempt reads.
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".morvane-%08x.tmp", static_cast<unsigned>(random()));
    const std::string path = fileaccess::JoinPath(folder, name);
    std::wstring wide(path.size(), L'\0');  // UTF-16 takes no more units than UTF-8 bytes
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                            static_cast<int>(wide.size()))));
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
  const std::string where = folder.empty() ? std::string(".") : folder;
  return faccessat(AT_FDCWD, where.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
#endif
