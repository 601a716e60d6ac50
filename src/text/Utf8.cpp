#include "text/Utf8.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

struct Utf8Char {
  std::size_t size;  // bytes, at least 1
  char32_t code;
};

bool IsContinuation(const std::string& text, std::size_t pos) {
  return pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80;
}

// The character starting at pos (< text.size()). A byte that does not begin a
// well-formed sequence (overlong forms and surrogates included) is a character
// of its own, so that counting and copying never lose or merge bytes.
Utf8Char CharAt(const std::string& text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {1, lead};
  std::size_t size = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {1, Replacement};
  }
  for (std::size_t i = 1; i < size; ++i) {
    if (!IsContinuation(text, pos + i)) return {1, Replacement};
    code = (code << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {1, Replacement};
  }
  return {size, code};
}

// Byte offset of character `index`, or text.size() when the text is shorter.
std::size_t OffsetOf(const std::string& text, std::size_t index) {
  std::size_t pos = 0;
  for (; index > 0 && pos < text.size(); --index) pos += CharAt(text, pos).size;
  return pos;
}

}  // namespace

std::size_t Utf8Length(const std::string& text) {
  std::size_t length = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharAt(text, pos).size) ++length;
  return length;
}

std::string Utf8Copy(const std::string& text, std::size_t first, std::size_t count) {
  const std::size_t begin = OffsetOf(text, first);
  std::size_t end = begin;
  for (; count > 0 && end < text.size(); --count) end += CharAt(text, end).size;
  return text.substr(begin, end - begin);
}

char32_t Utf8LastChar(const std::string& text) {
  char32_t last = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = CharAt(text, pos);
    last = c.code;
    pos += c.size;
  }
  return last;
}
