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
#include <string>
#include <utility>

#include "ini/IniDocument.h"

class TIniFile {
 public:
  explicit TIniFile(std::string fileName) : FFileName(std::move(fileName)) {}
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  [[nodiscard]] const std::string& FileName() const { return FFileName; }
  // The file exists, but its bytes could not be read: it reads as empty,
  // and nothing may be written to it.
  [[nodiscard]] bool Unreadable() const;

  // The key's value, or the default when the file, the section or the key is
  // missing. A long value comes back cut as IniDocument::Read says; the
  // default comes back unchanged.
  [[nodiscard]] std::string ReadString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const;
  // The key's value when it is a decimal int32 with or without a sign (see
  // StrToInt), otherwise the default.
  [[nodiscard]] int32_t ReadInteger(const std::string& section, const std::string& key,
                                    int32_t defaultValue) const;
  // Sets the key, creating the section or the key as needed; the file
  // changes at UpdateFile. Throws EIniFileException "%s に書き込めません" (the
  // file's path) for an unreadable file, whose other lines would be lost.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  // Writes what the writes changed in one replacement of the file (see
  // fileaccess::WriteWholeFile), creating it when missing; nothing when
  // there is no change. Throws EIniFileException when the file cannot be
  // written; it then stays as it was.
  void UpdateFile();

 private:
  enum class FileState { NotRead, Missing, Read, Unreadable };

  const IniDocument& Document() const;

  std::string FFileName;
  mutable FileState FState = FileState::NotRead;
  mutable std::string FBytes;  // as read
  mutable IniDocument FDocument;
  bool FChanged = false;
};
