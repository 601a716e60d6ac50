// CP932 through the Windows code page functions, code page 932.
#include <windows.h>

#include <cstddef>
#include <string>

#include "text/Cp932.h"
#include "text/WideText.h"

namespace morvane {

namespace {

constexpr UINT Cp932CodePage = 932;

std::wstring FromCodePage(UINT codePage, DWORD flags, const char* bytes, std::size_t size,
                          bool& ok) {
  ok = true;
  if (size == 0) return {};
  const int length =
      MultiByteToWideChar(codePage, flags, bytes, static_cast<int>(size), nullptr, 0);
  if (length <= 0) {
    ok = false;
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, flags, bytes, static_cast<int>(size), wide.data(), length);
  return wide;
}

std::string ToCodePage(UINT codePage, DWORD flags, const std::wstring& wide,
                       const char* defaultChar) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, defaultChar, nullptr);
  if (size <= 0) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                      size, defaultChar, nullptr);
  return bytes;
}

}  // namespace

std::string Cp932ToUtf8(const std::string& bytes) {
  bool ok = false;
  std::wstring wide =
      FromCodePage(Cp932CodePage, MB_ERR_INVALID_CHARS, bytes.data(), bytes.size(), ok);
  if (!ok) {
    // Without the error flag Windows would map bad bytes to look-alikes;
    // convert character by character so each bad one becomes U+FFFD.
    wide.clear();
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t length = Cp932CharLength(bytes, at);
      const std::wstring one =
          FromCodePage(Cp932CodePage, MB_ERR_INVALID_CHARS, bytes.data() + at, length, ok);
      wide += ok ? one : std::wstring(1, L'\xFFFD');
      at += length;
    }
  }
  return Narrow(wide);
}

std::string Utf8ToCp932(const std::string& text) {
  // Invalid UTF-8 comes back as U+FFFD, which CP932 lacks, so it ends as "?".
  const std::wstring wide = Widen(text);
  // No best fit: "é" must become "?", not "e".
  return ToCodePage(Cp932CodePage, WC_NO_BEST_FIT_CHARS, wide, "?");
}

}  // namespace morvane
