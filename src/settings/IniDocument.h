// A settings file's content in memory: read and changed key by key as
// Windows' profile functions would, then turned back into the file's bytes.
// Texts are UTF-8 here; in the file they are CP932, or UTF-16 in a UTF-16
// file. Every byte that no write touched stays as it was.
#pragma once

#include <optional>
#include <string>

#include "settings/IniEncoding.h"

namespace morvane {

class IniDocument {
 public:
  explicit IniDocument(const std::string& bytes = {}) : file_(DecodeFile(bytes)) {}

  // The key's value, or nothing when the section or the key is missing. A
  // value longer than the profile functions' buffer of 2048 characters (its
  // NUL included) comes back cut: to 2047 bytes in a CP932 file, less a
  // lead byte the cut would leave alone; to 2047 UTF-16 units in a UTF-16
  // file, less a lead surrogate.
  [[nodiscard]] std::optional<std::string> Read(const std::string& section,
                                                const std::string& key) const;
  // Sets the key, adding the section or the key as needed. A line break in a
  // name or the value is written as a blank, so that the file keeps its
  // lines.
  void Write(const std::string& section, const std::string& key, const std::string& value);

  [[nodiscard]] std::string Bytes() const { return EncodeFile(file_); }

 private:
  // A name or value in the form the text holds it.
  [[nodiscard]] std::string InText(const std::string& utf8) const;

  DecodedFile file_;
};

}  // namespace morvane
