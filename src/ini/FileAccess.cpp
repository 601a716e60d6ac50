/*
 * Recognises the temporary names that CreateTemporary's ".%08x.tmp" pattern gives a file.
 */
#include "ini/FileAccess.h"

namespace fileaccess {

bool IsTemporaryNameFor(const std::string& name, const std::string& fileName) {
  constexpr std::string_view kSuffix = ".tmp";
  constexpr std::size_t kDigits = 8;
  // For "a.ini" only a name of 5 + 1 + 8 + 4 = 18 characters, such as "a.ini.0f3c9a12.tmp", can
  // match; uppercase hex digits are rejected.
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

}  // namespace fileaccess
