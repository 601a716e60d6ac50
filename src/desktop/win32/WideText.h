// Texts cross the desktop port as UTF-8; Windows takes them as UTF-16.
#pragma once

#include <string>

[[nodiscard]] std::wstring Widen(const std::string& utf8);
[[nodiscard]] std::string Narrow(const std::wstring& utf16);
