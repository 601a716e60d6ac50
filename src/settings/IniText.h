// The rules of our INI format, on 8-bit text (the file's CP932 bytes, or the
// UTF-8 form of a UTF-16 file), with no file system in sight. They are the
// rules Windows' profile functions read by:
// - A line ends at LF, CR LF, CR CR LF or a lone CR. A UTF-8 byte order
//   mark at the start of the file is skipped.
// - Blanks are space, tab, LF, VT, FF, CR and Ctrl+Z (the old end-of-file
//   mark); a line made only of them is empty.
// - A line whose first non-blank character is ";" is a comment.
// - A line whose first non-blank character is "[" opens a section; its name
//   runs to the last "]" of the line, or to the line end when there is none.
// - Any other line with "=" holds a key: the key before the first "=", the
//   value after it. Lines without "=" are ignored, as are keys before the
//   first section.
// - Names and values lose the blanks around them. A value then enclosed in
//   double quotes loses that one pair, as Windows reads it. Section and key
//   names compare without regard to the case of ASCII letters. The first
//   section of a name counts, and in it the first line of a key.
// Writing encloses a value in double quotes exactly when reading would
// otherwise change it (blanks at either end, or quotes at both), so every
// value reads back as it was written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// How characters of more than one byte are made: in CP932 a second byte may
// look like an ASCII "]" or letter; in UTF-8 no byte of such a character
// does.
enum class Charset { Cp932, Utf8 };

// Where a key of a section stands in the text.
struct KeyPlace {
  bool sectionFound = false;
  bool keyFound = false;
  // The key's line without its line end; meaningful when keyFound.
  std::size_t lineBegin = 0;
  std::size_t lineEnd = 0;
  std::string_view value;
  // Where a new key line goes: after the section's last key line (or its
  // header), line end included, and that line's line end; meaningful when
  // sectionFound.
  std::size_t insertAt = 0;
  std::string_view insertAfterLineEnd;
};

[[nodiscard]] KeyPlace FindKey(std::string_view content, std::string_view section,
                               std::string_view key, Charset charset);

// The content with the key set to the value. Only the key's line changes, and
// keeps its line end; a new key goes after the last key line of its section
// and ends like that line, so the lines around it keep their line ends. A
// new section goes at the end of the text, its lines ending like the text's
// first line, or with CR LF when there is none. Names and value hold no line
// break.
[[nodiscard]] std::string SetKey(std::string content, std::string_view section,
                                 std::string_view key, std::string_view value, Charset charset);

}  // namespace morvane
