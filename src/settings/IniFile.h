// The profile-file engine: an INI file read and written the way the Windows
// profile functions do it, with the format rules of IniText.h and the
// encodings of IniEncoding.h. Texts are UTF-8 here.
//
// An instance is bound to one path and touches nothing when created. It
// reads the whole file once, at its first use. Writes change the content in
// memory, each only the bytes of the one key it sets; UpdateFile then
// replaces the file once with all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "settings/IniDocument.h"

namespace morvane {

class IniFile {
 public:
  explicit IniFile(std::string fileName) : fileName_(std::move(fileName)) {}
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // The file exists, but its bytes could not be read: it reads as empty,
  // and nothing may be written to it.
  [[nodiscard]] bool Unreadable() const;

  // The key's value, or the default when the file, the section or the key is
  // missing. A long value comes back cut as IniDocument::Read says; the
  // default comes back unchanged.
  [[nodiscard]] std::string ReadString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const;
  // The key's value when it is a decimal int32 with or without a sign (see
  // ParseInt32), otherwise the default.
  [[nodiscard]] int32_t ReadInteger(const std::string& section, const std::string& key,
                                    int32_t defaultValue) const;
  // Sets the key, creating the section or the key as needed; the file
  // changes at UpdateFile. Throws SettingsFileError (CannotWrite, with the
  // file's path) for an unreadable file, whose other lines would be lost.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  // Writes what the writes changed in one replacement of the file (see
  // WriteWholeFile), creating it when missing; nothing when
  // there is no change. Throws SettingsFileError when the file cannot be
  // written; it then stays as it was.
  void UpdateFile();

  // As the settings need the file: flags as integers, and writes that happen
  // only when the stored value differs, so an unchanged setting never touches
  // the file.
  // On for any integer but 0, off for 0; the default when the key is missing
  // or holds no integer.
  [[nodiscard]] bool ReadBoolean(const std::string& section, const std::string& key,
                                 bool defaultValue) const;
  // True when the section holds the key, whatever its value.
  [[nodiscard]] bool HasKey(const std::string& section, const std::string& key) const;
  // True when the key holds a value ReadInteger takes, not its default.
  [[nodiscard]] bool HoldsInteger(const std::string& section, const std::string& key) const;
  // Each writes the value unless the key already holds it; a missing or
  // unreadable key always counts as different. Values compare as they read
  // back: "+16" holds 16, "5" holds a flag that is on.
  void UpdateBoolean(const std::string& section, const std::string& key, bool value);
  void UpdateInteger(const std::string& section, const std::string& key, int32_t value);
  // Compares the decoded text, so a value that does not decode is rewritten
  // only when the setting changed.
  void UpdateString(const std::string& section, const std::string& key, const std::string& value);

 private:
  // The key's value when it reads as an integer.
  [[nodiscard]] std::optional<int32_t> IntegerAt(const std::string& section,
                                                 const std::string& key) const;
  enum class FileState { NotRead, Missing, Read, Unreadable };

  const IniDocument& Document() const;

  std::string fileName_;
  mutable FileState state_ = FileState::NotRead;
  mutable std::string bytes_;  // as read
  mutable IniDocument document_;
  bool changed_ = false;
};

}  // namespace morvane
