// UTF-8: the one decoder and encoder of the program, and character-wise
// operations on UTF-8 texts, where a character is a code point. A byte that
// does not begin a well-formed sequence counts as one character, U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

inline constexpr char32_t ReplacementChar = 0xFFFD;

struct Utf8Char {
  char32_t code;
  std::size_t size;  // bytes, at least 1
};

// Whether the three-byte forms of U+D800..U+DFFF decode: only the
// generalised UTF-8 (WTF-8) that carries a UTF-16 file's lone surrogates has
// them.
enum class Surrogates { Refused, Decoded };

// The character starting at pos (< text.size()). A byte that does not begin a
// well-formed sequence (overlong forms included) is a character of its own,
// so that counting and copying never lose or merge bytes.
[[nodiscard]] Utf8Char DecodeUtf8(std::string_view text, std::size_t pos,
                                  Surrogates surrogates = Surrogates::Refused);
void AppendUtf8(std::string& out, char32_t code);

[[nodiscard]] std::size_t Utf8Length(const std::string& text);
// Characters [first, first + count) with first counted from 0; shorter when
// the text ends first.
[[nodiscard]] std::string Utf8Copy(const std::string& text, std::size_t first, std::size_t count);
// The code point of the last character, 0 for the empty text, U+FFFD for a
// byte that is not well-formed UTF-8.
[[nodiscard]] char32_t Utf8LastChar(const std::string& text);

}  // namespace morvane
