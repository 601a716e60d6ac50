// Windows only: texts are UTF-8 in the program and UTF-16 in Windows' own
// calls. A broken UTF-8 sequence becomes U+FFFD instead of failing the
// whole text.
#pragma once

#include <string>

namespace morvane {

[[nodiscard]] std::wstring Widen(const std::string& utf8);
[[nodiscard]] std::string Narrow(const std::wstring& utf16);

}  // namespace morvane
