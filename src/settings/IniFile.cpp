#include "settings/IniFile.h"

#include <optional>

#include "settings/FileAccess.h"
#include "settings/SettingsFileError.h"
#include "text/IntConv.h"
#include "time/Int32.h"

const IniDocument& IniFile::Document() const {
  if (FState != FileState::NotRead) return FDocument;
  fileaccess::FileContent content = fileaccess::ReadWholeFile(FFileName);
  switch (content.result) {
    case fileaccess::ReadResult::Missing: FState = FileState::Missing; break;
    case fileaccess::ReadResult::Unreadable: FState = FileState::Unreadable; break;
    case fileaccess::ReadResult::Read:
      FState = FileState::Read;
      FBytes = std::move(content.bytes);
      FDocument = IniDocument(FBytes);
      break;
  }
  return FDocument;
}

bool IniFile::Unreadable() const {
  Document();
  return FState == FileState::Unreadable;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
  return Document().Read(section, key).value_or(defaultValue);
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key,
                             int32_t defaultValue) const {
  const std::optional<std::string> text = Document().Read(section, key);
  int32_t value = defaultValue;
  if (text && TryStrToInt(*text, value)) return value;
  return defaultValue;
}

bool IniFile::HoldsInteger(const std::string& section, const std::string& key) const {
  const std::optional<std::string> text = Document().Read(section, key);
  int32_t value = 0;
  return text && TryStrToInt(*text, value);
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  if (Unreadable()) throw CannotWrite(FFileName);
  FDocument.Write(section, key, value);
  FChanged = true;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, IntToStr(value));
}

void IniFile::UpdateFile() {
  if (!FChanged) return;
  std::string bytes = FDocument.Bytes();
  if (!fileaccess::WriteWholeFile(FFileName, bytes, FBytes)) throw CannotWrite(FFileName);
  FBytes = std::move(bytes);
  FState = FileState::Read;
  FChanged = false;
}

Flag IniFile::ReadBoolean(const std::string& section, const std::string& key,
                          Flag defaultValue) const {
  return IntToBool(ReadInteger(section, key, BoolToInt(defaultValue)));
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
  // No value read from a line can hold a line break.
  return ReadString(section, key, "\n") != "\n";
}

void IniFile::UpdateBoolean(const std::string& section, const std::string& key, Flag value) {
  const Flag different = static_cast<Flag>(value ^ 1);
  if (ReadBoolean(section, key, different) != value) WriteInteger(section, key, BoolToInt(value));
}

void IniFile::UpdateInteger(const std::string& section, const std::string& key, int32_t value) {
  // INT32_MAX + 1 wraps to INT32_MIN, which still differs.
  if (ReadInteger(section, key, WrappingAdd(value, 1)) != value) WriteInteger(section, key, value);
}

void IniFile::UpdateString(const std::string& section, const std::string& key,
                           const std::string& value) {
  if (ReadString(section, key, value + "1") != value) WriteString(section, key, value);
}
