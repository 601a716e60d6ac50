// The encodings a settings file comes in, as Windows' profile functions tell
// them apart: UTF-16 (little or big endian) when the file starts with its
// byte order mark, otherwise 8-bit text in code page 932, a UTF-8 byte order
// mark included. The INI rules then run on 8-bit text: the file's own bytes,
// or for UTF-16 the UTF-8 form of its code units.
#pragma once

#include <string>

namespace morvane {

enum class FileEncoding { Ansi, Utf16Le, Utf16Be };

// A file's content in the form the INI rules read. Decoding and encoding
// again give back the very same bytes, whatever they were: a lone surrogate
// travels in the generalised UTF-8 form (WTF-8), a last odd byte aside.
struct DecodedFile {
  FileEncoding encoding = FileEncoding::Ansi;
  std::string text;
  std::string oddByte;  // UTF-16 only: a last byte without its partner
};

[[nodiscard]] DecodedFile DecodeFile(const std::string& bytes);
// Text inserted into a UTF-16 file must be UTF-8; a byte that is not becomes
// U+FFFD.
[[nodiscard]] std::string EncodeFile(const DecodedFile& file);

// A value of a UTF-16 file as the program holds texts: well-formed UTF-8,
// lone surrogates as U+FFFD.
[[nodiscard]] std::string WellFormedUtf8(const std::string& wtf8);

}  // namespace morvane
