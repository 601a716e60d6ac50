/*
 * Converts between a settings file's raw bytes and the 8-bit text the INI rules read. DecodeFile
 * picks the encoding from a leading byte order mark, joins valid surrogate pairs into one code
 * point and keeps a lone surrogate as its own WTF-8 sequence. EncodeFile walks that text back into
 * code units, writes the mark again and appends any odd last byte. WellFormedUtf8 turns a value
 * taken from that text into well-formed UTF-8 for the program.
 */
#include "settings/IniEncoding.h"

#include <cstdint>

#include "text/Utf8.h"

namespace morvane {

namespace {

bool IsLeadSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrailSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Surrogates count as code points (WTF-8); anything malformed is one byte of
// U+FFFD.
Utf8Char NextCodePoint(const std::string& text, std::size_t at) {
  return DecodeUtf8(text, at, Surrogates::Decoded);
}

char32_t UnitAt(const std::string& bytes, std::size_t at, bool bigEndian) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  // Builds one 16-bit unit from two bytes, for example 0x41 0x00 in little endian gives 0x0041;
  // the caller must ensure both bytes exist.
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
  // Without a UTF-16 mark the bytes pass through unchanged as Ansi text, a UTF-8 mark included,
  // which FindKey skips.
  if (!little && !big) {
    file.text = bytes;
    return file;
  }
  file.encoding = big ? FileEncoding::Utf16Be : FileEncoding::Utf16Le;
  // Rounds the length down to even: a 7-byte file gives end 6, and the seventh byte is kept aside
  // in oddByte.
  const std::size_t end = bytes.size() - bytes.size() % 2;
  file.oddByte = bytes.substr(end);
  // Starts at 2 so the mark never enters the text; EncodeFile writes it back in front.
  for (std::size_t at = 2; at < end; at += 2) {
    const char32_t unit = UnitAt(bytes, at, big);
    // Only pairs a lead surrogate when a following unit exists; otherwise the lead is appended
    // alone.
    if (IsLeadSurrogate(unit) && at + 2 < end) {
      const char32_t next = UnitAt(bytes, at + 2, big);
      if (IsTrailSurrogate(next)) {
        // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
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
      // Reverses the pairing: 0x1F600 - 0x10000 = 0xF600, whose top ten bits 0x3D give D83D and
      // whose low ten bits 0x200 give DE00.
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
    AppendUtf8(out, IsLeadSurrogate(c) || IsTrailSurrogate(c) ? ReplacementChar : c);
  }
  return out;
}

}  // namespace morvane
