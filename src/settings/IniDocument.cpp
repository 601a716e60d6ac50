#include "settings/IniDocument.h"

#include <string_view>

#include "settings/IniText.h"
#include "text/Cp932.h"
#include "text/Utf8.h"

namespace morvane {

namespace {

// The size of the buffer the Windows profile functions read a value into,
// its terminating NUL included.
constexpr std::size_t ValueBuffer = 2048;

std::string_view CutCp932(std::string_view value) {
  const std::size_t limit = ValueBuffer - 1;
  if (value.size() <= limit) return value;
  std::size_t at = 0;
  while (at < limit) at += Cp932CharLength(value, at);
  // A double-byte character across the cut loses its lead byte too.
  return value.substr(0, at > limit ? at - 2 : limit);
}

// Counts UTF-16 units: four UTF-8 bytes make a surrogate pair, which is cut
// whole; anything shorter is one unit.
std::string_view CutUtf16(std::string_view value) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < value.size();) {
    const std::size_t length = DecodeUtf8(value, at, Surrogates::Decoded).size;
    units += length == 4 ? 2 : 1;
    if (units > ValueBuffer - 1) return value.substr(0, at);
    at += length;
  }
  return value;
}

Charset CharsetOf(FileEncoding encoding) {
  return encoding == FileEncoding::Ansi ? Charset::Cp932 : Charset::Utf8;
}

}  // namespace

std::string IniDocument::InText(const std::string& utf8) const {
  std::string text =
      file_.encoding == FileEncoding::Ansi ? Utf8ToCp932(utf8) : WellFormedUtf8(utf8);
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

std::optional<std::string> IniDocument::Read(const std::string& section,
                                             const std::string& key) const {
  const KeyPlace place =
      FindKey(file_.text, InText(section), InText(key), CharsetOf(file_.encoding));
  if (!place.keyFound) return std::nullopt;
  if (file_.encoding == FileEncoding::Ansi) return Cp932ToUtf8(std::string(CutCp932(place.value)));
  return WellFormedUtf8(std::string(CutUtf16(place.value)));
}

void IniDocument::Write(const std::string& section, const std::string& key,
                        const std::string& value) {
  file_.text = SetKey(std::move(file_.text), InText(section), InText(key), InText(value),
                      CharsetOf(file_.encoding));
}

}  // namespace morvane
