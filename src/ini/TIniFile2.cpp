/*
 * Adds flag reads, a presence test and write-if-different updates over the inherited integer and
 * string access. Each Update reads the key with a default that can never equal the new value, so a
 * missing key reads back as different and gets written.
 */
#include "ini/TIniFile2.h"

#include "common/Int32.h"

Flag TIniFile2::ReadBoolean(const std::string& section, const std::string& key,
                            Flag defaultValue) const {
  return IntToBool(ReadInteger(section, key, BoolToInt(defaultValue)));
}

bool TIniFile2::HasKey(const std::string& section, const std::string& key) const {
  // No value read from a line can hold a line break.
  return ReadString(section, key, "\n") != "\n";
}

void TIniFile2::UpdateBoolean(const std::string& section, const std::string& key, Flag value) {
  // For a flag of 0 or 1 this is the other one: writing 1 reads with default 0, so a missing key
  // gives 0 and is written.
  const Flag different = static_cast<Flag>(value ^ 1);
  if (ReadBoolean(section, key, different) != value) WriteInteger(section, key, BoolToInt(value));
}

void TIniFile2::UpdateInteger(const std::string& section, const std::string& key, int32_t value) {
  // INT32_MAX + 1 wraps to INT32_MIN, which still differs.
  if (ReadInteger(section, key, WrappingAdd(value, 1)) != value) WriteInteger(section, key, value);
}

void TIniFile2::UpdateString(const std::string& section, const std::string& key,
                             const std::string& value) {
  if (ReadString(section, key, value + "1") != value) WriteString(section, key, value);
}
