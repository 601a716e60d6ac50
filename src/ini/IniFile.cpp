/*
 * Implements TIniFile by loading the file lazily into FBytes and an IniDocument at the first read
 * or write. Reads are answered from the document, and writes change it in memory and set FChanged.
 * UpdateFile writes the document's bytes back, and FBytes keeps what was last on disk for
 * WriteWholeFile.
 */
#include "ini/IniFile.h"

#include <optional>

#include "common/IntConv.h"
#include "ini/EIniFileException.h"
#include "ini/FileAccess.h"

const IniDocument& TIniFile::Document() const {
  // Any state but NotRead means the file was already looked at; a missing or unreadable file
  // leaves FDocument as default-constructed.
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

bool TIniFile::Unreadable() const {
  Document();
  return FState == FileState::Unreadable;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  return Document().Read(section, key).value_or(defaultValue);
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                              int32_t defaultValue) const {
  const std::optional<std::string> text = Document().Read(section, key);
  int32_t value = defaultValue;
  // The explicit default return covers text that TryStrToInt rejects, whatever it left in value.
  if (text && TryStrToInt(*text, value)) return value;
  return defaultValue;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  if (Unreadable()) throw CannotWrite(FFileName);
  FDocument.Write(section, key, value);
  FChanged = true;
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, IntToStr(value));
}

void TIniFile::UpdateFile() {
  if (!FChanged) return;
  std::string bytes = FDocument.Bytes();
  // On failure FBytes, FState and FChanged stay as they were, so a later UpdateFile retries the
  // same changes.
  if (!fileaccess::WriteWholeFile(FFileName, bytes, FBytes)) throw CannotWrite(FFileName);
  FBytes = std::move(bytes);
  FState = FileState::Read;
  FChanged = false;
}
