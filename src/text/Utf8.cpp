/*
 * Decodes and encodes UTF-8, and counts, slices and reads the last character of a text by walking
 * it from the front one decoded sequence at a time. Every character-wise operation steps by
 * DecodeUtf8's size, which is at least 1, so each loop ends and a malformed byte counts as one
 * U+FFFD character. No state is shared between calls.
 */
#include "text/Utf8.h"

namespace morvane {

namespace {

bool IsContinuation(std::string_view text, std::size_t pos) {
  // Continuation bytes have the form 10xxxxxx. The bound check makes a sequence cut short by the
  // end of the text fail, instead of reading past the end.
  return pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80;
}

// Byte offset of character `index`, or text.size() when the text is shorter.
std::size_t OffsetOf(const std::string& text, std::size_t index) {
  std::size_t pos = 0;
  // Example: for "aé" and index 2 the offset becomes 0 + 1 + 2 = 3, which is the text's size.
  for (; index > 0 && pos < text.size(); --index) pos += DecodeUtf8(text, pos).size;
  return pos;
}

}  // namespace

Utf8Char DecodeUtf8(std::string_view text, std::size_t pos, Surrogates surrogates) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1};
  std::size_t size = 0;
  char32_t code = 0;
  char32_t least = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms. 0xF5..0xFF
  // and stray continuation bytes fall through to the replacement branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {ReplacementChar, 1};
  }
  // Example: C3 A9 starts with code 0x03, then (0x03 << 6) | 0x29 = 0xE9, which passes the least
  // value of 0x80.
  for (std::size_t i = 1; i < size; ++i) {
    if (!IsContinuation(text, pos + i)) return {ReplacementChar, 1};
    code = (code << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // `least` rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800. A failure
  // consumes only the lead byte, so the bytes after it are decoded afresh as characters of their
  // own.
  if (code < least || code > 0x10FFFF || (surrogate && surrogates == Surrogates::Refused)) {
    return {ReplacementChar, 1};
  }
  return {code, size};
}

// The branch picks the form by the code's range, e.g. 0xE9 is below 0x800, so it becomes the two
// bytes C3 A9.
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

std::size_t Utf8Length(const std::string& text) {
  std::size_t length = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += DecodeUtf8(text, pos).size) ++length;
  return length;
}

std::string Utf8Copy(const std::string& text, std::size_t first, std::size_t count) {
  const std::size_t begin = OffsetOf(text, first);
  std::size_t end = begin;
  // Counting starts at `begin` and stops at the end of the text, so a count running past the end
  // yields a shorter copy.
  for (; count > 0 && end < text.size(); --count) end += DecodeUtf8(text, end).size;
  return text.substr(begin, end - begin);
}

char32_t Utf8LastChar(const std::string& text) {
  char32_t last = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = DecodeUtf8(text, pos);
    last = c.code;
    pos += c.size;
  }
  return last;
}

}  // namespace morvane
