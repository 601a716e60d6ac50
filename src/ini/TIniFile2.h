// The INI file as the settings need it: flags as integers, and writes that
// happen only when the stored value differs, so an unchanged setting never
// touches the file.
#pragma once

#include <cstdint>
#include <string>

#include "common/BoolInt.h"
#include "ini/IniFile.h"

class TIniFile2 : public TIniFile {
 public:
  using TIniFile::TIniFile;

  // On for any integer but 0, off for 0; the default when the key is missing
  // or holds no integer.
  [[nodiscard]] Flag ReadBoolean(const std::string& section, const std::string& key,
                                 Flag defaultValue) const;
  // True when the section holds the key, whatever its value.
  [[nodiscard]] bool HasKey(const std::string& section, const std::string& key) const;
  // Each writes the value unless the key already holds it; a missing or
  // unreadable key always counts as different. Values compare as they read
  // back: "+16" holds 16, "5" holds a flag that is on.
  void UpdateBoolean(const std::string& section, const std::string& key, Flag value);
  void UpdateInteger(const std::string& section, const std::string& key, int32_t value);
  // Compares the decoded text, so a value that does not decode is rewritten
  // only when the setting changed.
  void UpdateString(const std::string& section, const std::string& key, const std::string& value);
};
