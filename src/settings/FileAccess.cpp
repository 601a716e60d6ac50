#include "settings/FileAccess.h"

#include <cstdio>
#include <string_view>

namespace fileaccess {

std::string FolderPart(const std::string& path) {
  const std::size_t at = path.find_last_of(kPathSeparators);
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string NamePart(const std::string& path) {
  const std::size_t at = path.find_last_of(kPathSeparators);
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string FolderOf(const std::string& path) {
  const std::string folder = FolderPart(path);
  if (folder.empty()) return ".";
  // The root keeps its separator; any other folder loses it.
  return folder.size() == 1 ? folder : folder.substr(0, folder.size() - 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  const bool separated =
      !folder.empty() && std::string_view(kPathSeparators).find(folder.back()) != std::string::npos;
  if (folder.empty() || separated) return folder + name;
  return folder + kPathSeparators[0] + name;
}

bool IsTemporaryNameFor(const std::string& name, const std::string& fileName) {
  constexpr std::string_view kSuffix = ".tmp";
  constexpr std::size_t kDigits = 8;
  if (name.size() != fileName.size() + 1 + kDigits + kSuffix.size()) return false;
  if (!name.starts_with(fileName) || name[fileName.size()] != '.' || !name.ends_with(kSuffix)) {
    return false;
  }
  for (std::size_t at = fileName.size() + 1; at < fileName.size() + 1 + kDigits; ++at) {
    const char c = name[at];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string TemporaryNames::For(const std::string& path) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random_()));
  return path + suffix;
}

}  // namespace fileaccess
