/*
 * Loads the file lazily: the first call to Document reads the whole file once and caches its
 * state, its bytes and the parsed document in mutable members, so const reads can trigger it.
 * Writes go into the cached document and set changed_, and UpdateFile then writes the document's
 * bytes in one go. The Update functions read with a default chosen to differ from the new value,
 * so they write only when the stored value differs.
 */
#include "settings/IniFile.h"

#include <optional>

#include "settings/FileAccess.h"
#include "settings/SettingsFileError.h"
#include "text/IntConv.h"
#include "time/Int32.h"

namespace morvane {

const IniDocument& IniFile::Document() const {
  // Once the state has left NotRead the file is never read again; a missing or unreadable file
  // leaves the empty default document.
  if (state_ != FileState::NotRead) return document_;
  FileContent content = ReadWholeFile(fileName_);
  switch (content.result) {
    case ReadResult::Missing: state_ = FileState::Missing; break;
    case ReadResult::Unreadable: state_ = FileState::Unreadable; break;
    case ReadResult::Read:
      state_ = FileState::Read;
      bytes_ = std::move(content.bytes);
      // bytes_ keeps the content as read; UpdateFile hands it to WriteWholeFile along with the new
      // bytes.
      document_ = IniDocument(bytes_);
      break;
  }
  return document_;
}

bool IniFile::Unreadable() const {
  Document();
  return state_ == FileState::Unreadable;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
  return Document().Read(section, key).value_or(defaultValue);
}

std::optional<int32_t> IniFile::IntegerAt(const std::string& section,
                                          const std::string& key) const {
  const std::optional<std::string> text = Document().Read(section, key);
  int32_t value = 0;
  if (text && TryParseInt32(*text, value)) return value;
  return std::nullopt;
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key,
                             int32_t defaultValue) const {
  return IntegerAt(section, key).value_or(defaultValue);
}

bool IniFile::HoldsInteger(const std::string& section, const std::string& key) const {
  return IntegerAt(section, key).has_value();
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  // Calling Unreadable first forces the read, so document_ holds the file's content before the
  // write changes it; a missing file is written as a new, empty document.
  if (Unreadable()) throw CannotWrite(fileName_);
  document_.Write(section, key, value);
  changed_ = true;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::UpdateFile() {
  if (!changed_) return;
  std::string bytes = document_.Bytes();
  // On failure bytes_ and changed_ stay as they were, so a later UpdateFile tries the same write
  // again.
  if (!WriteWholeFile(fileName_, bytes, bytes_)) throw CannotWrite(fileName_);
  bytes_ = std::move(bytes);
  // A file that was missing now exists with these bytes, so later reads use the in-memory document
  // as read.
  state_ = FileState::Read;
  changed_ = false;
}

bool IniFile::ReadBoolean(const std::string& section, const std::string& key,
                          bool defaultValue) const {
  // Any integer other than 0 reads as on, so "5" gives true; a missing or non-integer key gives
  // the default as 1 or 0.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
  // No value read from a line can hold a line break.
  return ReadString(section, key, "\n") != "\n";
}

void IniFile::UpdateBoolean(const std::string& section, const std::string& key, bool value) {
  // The opposite default makes a missing or unreadable key read as different.
  if (ReadBoolean(section, key, !value) != value) WriteInteger(section, key, value ? 1 : 0);
}

void IniFile::UpdateInteger(const std::string& section, const std::string& key, int32_t value) {
  // INT32_MAX + 1 wraps to INT32_MIN, which still differs.
  if (ReadInteger(section, key, WrappingAdd(value, 1)) != value) WriteInteger(section, key, value);
}

void IniFile::UpdateString(const std::string& section, const std::string& key,
                           const std::string& value) {
  // value + "1" can never equal value, so a missing key always reads as different; for an empty
  // value the default is "1".
  if (ReadString(section, key, value + "1") != value) WriteString(section, key, value);
}

}  // namespace morvane
