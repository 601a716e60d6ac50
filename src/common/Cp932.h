// The settings file keeps its texts in code page 932 (Windows Shift-JIS);
// in memory they are UTF-8. Conversion uses the system's own converter.
#pragma once

#include <string>

// Decodes CP932 bytes. Bytes that do not decode become U+FFFD, so the same
// bytes always give the same text.
[[nodiscard]] std::string Cp932ToUtf8(const std::string& bytes);
// Encodes UTF-8 text. Characters CP932 lacks become "?".
[[nodiscard]] std::string Utf8ToCp932(const std::string& text);
