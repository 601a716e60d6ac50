// Character-wise operations on UTF-8 texts, where a character is a code point.
// A byte that does not begin a well-formed sequence counts as one character.
#pragma once

#include <cstddef>
#include <string>

[[nodiscard]] std::size_t Utf8Length(const std::string& text);
// Characters [first, first + count) with first counted from 0; shorter when
// the text ends first.
[[nodiscard]] std::string Utf8Copy(const std::string& text, std::size_t first, std::size_t count);
// The code point of the last character, 0 for the empty text, U+FFFD for a
// byte that is not well-formed UTF-8.
[[nodiscard]] char32_t Utf8LastChar(const std::string& text);
