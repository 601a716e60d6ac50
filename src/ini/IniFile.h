// The profile-file engine: an INI file read and written the way the Windows
// profile functions do it, with the format rules of IniText.h. Texts are
// UTF-8 here and CP932 in the file.
//
// An instance is bound to one path and touches nothing when created. It
// reads the whole file once, at its first use, and is from then on the only
// writer of the file while it lives. Each write replaces the file atomically
// and changes only the bytes of the one key it sets.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class TIniFile {
 public:
  explicit TIniFile(std::string fileName) : FFileName(std::move(fileName)) {}
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  [[nodiscard]] const std::string& FileName() const { return FFileName; }

  // The key's value, or the default when the file, the section or the key is
  // missing. A value longer than 2047 bytes in the file comes back cut to
  // its first 2047 bytes, less a lead byte the cut would leave alone; the
  // default comes back unchanged.
  [[nodiscard]] std::string ReadString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const;
  // The key's value when it is a decimal int32 with or without a sign (see
  // StrToInt), otherwise the default.
  [[nodiscard]] int32_t ReadInteger(const std::string& section, const std::string& key,
                                    int32_t defaultValue) const;
  // Sets the key, creating the file, the section or the key as needed. A line
  // break in the value is written as a blank, so that the file keeps its
  // lines. Throws EIniFileException "%s に書き込めません" (the file's path) when
  // the file cannot be written; the file then stays as it was.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);

 private:
  enum class FileState { NotRead, Missing, Read, Unreadable };

  const std::string& Content() const;
  // The raw value in the file, cut as ReadString describes; false when missing.
  bool FindRaw(const std::string& section, const std::string& key, std::string& raw) const;

  std::string FFileName;
  mutable FileState FState = FileState::NotRead;
  mutable std::string FContent;
};
