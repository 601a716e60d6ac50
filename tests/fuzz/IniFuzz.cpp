// The INI engine: any file content is read, edited and written back; the
// edited key reads back as written and every other line stays byte for byte.
//
// Input: section NUL key NUL value NUL content. The key keeps only the
// characters of the program's own key names; the value is made printable,
// with "あ" for every other byte, as the program's texts are.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/IniDocument.h"

namespace morvane {

namespace {

std::string TakeField(std::string& rest) {
  const std::size_t end = rest.find('\0');
  std::string field = rest.substr(0, end);
  rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
  return field;
}

struct Line {
  std::string text;
  std::string end;
  bool operator==(const Line&) const = default;
};

// Lines as Windows splits them: at CR CR LF, CR LF, LF or a lone CR.
std::vector<Line> Lines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    std::size_t next = end;
    for (const char* mark : {"\r\r\n", "\r\n", "\n", "\r"}) {
      if (text.compare(end, std::char_traits<char>::length(mark), mark) == 0) {
        next = end + std::char_traits<char>::length(mark);
        break;
      }
    }
    lines.push_back({text.substr(at, end - at), text.substr(end, next - end)});
    at = next;
  }
  return lines;
}

// After differs from before by one line's text (its line end kept), or by
// lines inserted at one place, where a last line without a line end may
// have gained one.
bool OnlyOneEdit(const std::vector<Line>& before, const std::vector<Line>& after) {
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::size_t removed = before.size() - prefix - suffix;
  const std::size_t added = after.size() - prefix - suffix;
  if (removed == 0) return true;
  if (removed != 1 || added == 0) return false;
  const Line& old = before[prefix];
  const Line& now = after[prefix];
  if (added == 1 && old.end == now.end) return true;
  return prefix + 1 == before.size() && old.end.empty() && old.text == now.text;
}

std::string Printable(const std::string& bytes) {
  std::string value;
  for (std::size_t at = 0; at < bytes.size() && at < 1000; ++at) {
    const char c = bytes[at];
    value += c >= 0x20 && c < 0x7F ? std::string(1, c) : std::string("あ");
  }
  return value;
}

std::string KeyName(const std::string& bytes) {
  std::string key;
  for (const char c : bytes) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
      key += c;
    }
  }
  return key.empty() ? "Key" : key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string rest(reinterpret_cast<const char*>(data), size);
  const std::string section = TakeField(rest);
  const std::string key = KeyName(TakeField(rest));
  const std::string value = Printable(TakeField(rest));
  const std::string& content = rest;

  IniDocument document(content);
  if (document.Bytes() != content) std::abort();  // unedited, every byte stays
  (void)document.Read(section, key);
  document.Write(section, key, value);
  const std::string written = document.Bytes();

  if (IniDocument(written).Read(section, key) != value) std::abort();
  const DecodedFile before = DecodeFile(content);
  const DecodedFile after = DecodeFile(written);
  if (!content.empty() && after.encoding != before.encoding) std::abort();
  if (!OnlyOneEdit(Lines(before.text), Lines(after.text))) std::abort();
  return 0;
}

}  // namespace morvane
