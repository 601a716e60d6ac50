// The settings file keeps its texts in code page 932 (Windows Shift-JIS);
// in memory they are UTF-8. Conversion uses the system's own converter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// Decodes CP932 bytes. Bytes that do not decode become U+FFFD, so the same
// bytes always give the same text.
[[nodiscard]] std::string Cp932ToUtf8(const std::string& bytes);
// Encodes UTF-8 text. Characters CP932 lacks become "?".
[[nodiscard]] std::string Utf8ToCp932(const std::string& text);

// A byte that opens a double-byte character.
[[nodiscard]] constexpr bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
[[nodiscard]] constexpr bool IsCp932TrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}
// Length in bytes (1 or 2) of the character that starts at bytes[at]: a lead
// byte with a trail byte after it makes two, anything else one. Both
// converters skip a character that does not decode by this length, so they
// agree on where the U+FFFD go.
[[nodiscard]] inline std::size_t Cp932CharLength(std::string_view bytes, std::size_t at) {
  return at + 1 < bytes.size() && IsCp932LeadByte(static_cast<unsigned char>(bytes[at])) &&
                 IsCp932TrailByte(static_cast<unsigned char>(bytes[at + 1]))
             ? 2
             : 1;
}

}  // namespace morvane
