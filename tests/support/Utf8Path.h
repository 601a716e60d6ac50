// Paths travel as UTF-8 texts; std::filesystem must be told so, or a Windows
// build reads them in the ANSI code page.
#pragma once

#include <filesystem>
#include <string>

namespace morvane {

[[nodiscard]] inline std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

[[nodiscard]] inline std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace morvane
