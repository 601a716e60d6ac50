#include "ini/IniFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/Cp932.h"
#include "common/IntConv.h"
#include "common/Utf8Path.h"
#include "ini/AtomicWrite.h"
#include "ini/EIniFileException.h"
#include "ini/IniText.h"

namespace fs = std::filesystem;

namespace {

// The size of the buffer the Windows profile functions read a value into,
// its terminating NUL included.
constexpr std::size_t kValueBuffer = 2048;

// Text as the file holds it: CP932, on one line.
std::string FileText(const std::string& text) {
  std::string bytes = Utf8ToCp932(text);
  for (char& c : bytes) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return bytes;
}

std::string_view CutValue(std::string_view value) {
  const std::size_t limit = kValueBuffer - 1;
  if (value.size() <= limit) return value;
  std::size_t at = 0;
  while (at < limit) at += Cp932CharLength(value, at);
  // A double-byte character across the cut loses its lead byte too.
  return value.substr(0, at > limit ? at - 2 : limit);
}

}  // namespace

const std::string& TIniFile::Content() const {
  if (FState != FileState::NotRead) return FContent;
  const fs::path path = PathFromUtf8(FFileName);
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) {
    FState = FileState::Missing;
    return FContent;
  }
  FState = FileState::Unreadable;
  if (status.type() != fs::file_type::regular) return FContent;
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (!in.bad() && in.eof()) {
    FContent = std::move(bytes);
    FState = FileState::Read;
  }
  return FContent;
}

bool TIniFile::FindRaw(const std::string& section, const std::string& key, std::string& raw) const {
  const initext::KeyPlace place = initext::FindKey(Content(), FileText(section), FileText(key));
  if (!place.keyFound) return false;
  raw = CutValue(place.value);
  return true;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  std::string raw;
  return FindRaw(section, key, raw) ? Cp932ToUtf8(raw) : defaultValue;
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                              int32_t defaultValue) const {
  std::string raw;
  int32_t value = defaultValue;
  if (FindRaw(section, key, raw) && TryStrToInt(raw, value)) return value;
  return defaultValue;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  const std::string& content = Content();
  const std::string failure = FFileName + " に書き込めません";
  // A file that exists but could not be read would lose its other lines.
  if (FState == FileState::Unreadable) throw EIniFileException(failure);
  std::string updated = initext::SetKey(content, FileText(section), FileText(key), FileText(value));
  if (!WriteFileAtomically(PathFromUtf8(FFileName), updated)) throw EIniFileException(failure);
  FContent = std::move(updated);
  FState = FileState::Read;
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, IntToStr(value));
}
