#include "settings/IniEncoding.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsLeadSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrailSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point that starts at text[at] and its length. Surrogates count
// as code points (WTF-8); anything malformed is one byte of U+FFFD.
std::pair<char32_t, std::size_t> NextCodePoint(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || at + length > text.size()) return {kReplacement, 1};
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {kReplacement, 1};
    c = (c << 6) | (byte(i) & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF) return {kReplacement, 1};
  return {c, length};
}

char32_t UnitAt(const std::string& bytes, std::size_t at, bool bigEndian) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return bigEndian ? (first << 8) | second : (second << 8) | first;
}

void AppendUnit(std::string& out, char32_t unit, bool bigEndian) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

}  // namespace

DecodedFile DecodeFile(const std::string& bytes) {
  DecodedFile file;
  const bool little = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  const bool big = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
  if (!little && !big) {
    file.text = bytes;
    return file;
  }
  file.encoding = big ? FileEncoding::Utf16Be : FileEncoding::Utf16Le;
  const std::size_t end = bytes.size() - bytes.size() % 2;
  file.oddByte = bytes.substr(end);
  for (std::size_t at = 2; at < end; at += 2) {
    const char32_t unit = UnitAt(bytes, at, big);
    if (IsLeadSurrogate(unit) && at + 2 < end) {
      const char32_t next = UnitAt(bytes, at + 2, big);
      if (IsTrailSurrogate(next)) {
        AppendUtf8(file.text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        at += 2;
        continue;
      }
    }
    AppendUtf8(file.text, unit);
  }
  return file;
}

std::string EncodeFile(const DecodedFile& file) {
  if (file.encoding == FileEncoding::Ansi) return file.text;
  const bool big = file.encoding == FileEncoding::Utf16Be;
  std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
  for (std::size_t at = 0; at < file.text.size();) {
    const auto [c, length] = NextCodePoint(file.text, at);
    at += length;
    if (c >= 0x10000) {
      AppendUnit(bytes, 0xD800 + ((c - 0x10000) >> 10), big);
      AppendUnit(bytes, 0xDC00 + ((c - 0x10000) & 0x3FF), big);
    } else {
      AppendUnit(bytes, c, big);
    }
  }
  return bytes + file.oddByte;
}

std::string WellFormedUtf8(const std::string& wtf8) {
  std::string out;
  for (std::size_t at = 0; at < wtf8.size();) {
    const auto [c, length] = NextCodePoint(wtf8, at);
    at += length;
    AppendUtf8(out, IsLeadSurrogate(c) || IsTrailSurrogate(c) ? kReplacement : c);
  }
  return out;
}
