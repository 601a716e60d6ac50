/*
 * Applies the INI rules to 8-bit text. FindKey walks the text line by line after any UTF-8 mark,
 * tracks whether it is inside the wanted section, and records the key's line span and value and
 * the place where a new key would go. SetKey uses that result to replace the key's line, to insert
 * a new line after the section's last key, or to append a new section at the end. The charset only
 * decides how CP932 double-byte characters are stepped over.
 */
#include "settings/IniText.h"

#include "text/Cp932.h"

namespace morvane {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1A';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

std::string_view Unquote(std::string_view text) {
  return IsQuoted(text) ? text.substr(1, text.size() - 2) : text;
}

std::string Quoted(std::string_view value) {
  // For example "  a" is written as "\"  a\"", and "\"x\"" as "\"\"x\"\"", which Unquote reads
  // back as "\"x\""; an empty value is written bare and reads back empty.
  const bool changedByReading =
      !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
  if (!changedByReading) return std::string(value);
  return "\"" + std::string(value) + "\"";
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::size_t CharLength(std::string_view text, std::size_t at, Charset charset) {
  return charset == Charset::Cp932 ? Cp932CharLength(text, at) : 1;
}

// ASCII letters fold; the second byte of a double-byte character is compared
// as it is, since it may look like an ASCII letter.
bool SameName(std::string_view a, std::string_view b, Charset charset) {
  // With equal lengths, character boundaries found in a serve for b, so b is indexed at the same
  // positions.
  if (a.size() != b.size()) return false;
  for (std::size_t at = 0; at < a.size();) {
    const std::size_t length = CharLength(a, at, charset);
    if (length == 2) {
      if (a.substr(at, 2) != b.substr(at, 2)) return false;
    } else if (AsciiLower(a[at]) != AsciiLower(b[at])) {
      return false;
    }
    at += length;
  }
  return true;
}

// The name inside "[...]": up to the last "]" that is a character of its own,
// not the second byte of a double-byte character.
std::string_view SectionName(std::string_view afterBracket, Charset charset) {
  std::size_t end = afterBracket.size();
  // Stepping by whole characters means a CP932 trail byte that looks like "]" is never taken; the
  // last match wins, so "a]b]" gives the name "a]b", and with no "]" the name runs to the line
  // end.
  for (std::size_t at = 0; at < afterBracket.size(); at += CharLength(afterBracket, at, charset)) {
    if (afterBracket[at] == ']') end = at;
  }
  return Trim(afterBracket.substr(0, end));
}

struct Line {
  std::size_t begin;
  std::size_t end;   // before the line end
  std::size_t next;  // after the line end
};

// The length of the line end at content[at]: LF, CR LF, CR CR LF (what a
// CR LF file becomes after one more text-mode conversion) or a lone CR; 0
// for none.
std::size_t LineEndLength(std::string_view content, std::size_t at) {
  const std::string_view rest = content.substr(at);
  // The longest form is tested first, so CR CR LF counts as one line end rather than a CR followed
  // by a CR LF.
  if (rest.starts_with("\r\r\n")) return 3;
  if (rest.starts_with("\r\n")) return 2;
  return !rest.empty() && (rest.front() == '\n' || rest.front() == '\r') ? 1 : 0;
}

Line LineAt(std::string_view content, std::size_t begin) {
  const std::size_t end = content.find_first_of("\r\n", begin);
  // A last line without a line end has next equal to the size, which ends the caller's loop.
  if (end == std::string_view::npos) return {begin, content.size(), content.size()};
  return {begin, end, end + LineEndLength(content, end)};
}

std::string_view LineEndOf(std::string_view content) {
  const std::size_t end = content.find_first_of("\r\n");
  if (end == std::string_view::npos) return "\r\n";
  return content.substr(end, LineEndLength(content, end));
}

bool EndsWithLineEnd(std::string_view content) {
  return !content.empty() && (content.back() == '\n' || content.back() == '\r');
}

}  // namespace

KeyPlace FindKey(std::string_view content, std::string_view section, std::string_view key,
                 Charset charset) {
  section = Trim(section);
  key = Trim(key);
  KeyPlace place;
  bool inSection = false;
  std::size_t at = content.starts_with(Utf8Bom) ? Utf8Bom.size() : 0;
  while (at < content.size()) {
    const Line line = LineAt(content, at);
    at = line.next;
    const std::string_view text = Trim(content.substr(line.begin, line.end - line.begin));
    // Blank and comment lines do not move insertAt, so a new key goes before any trailing comments
    // of the section.
    if (text.empty() || text.front() == ';') continue;
    if (text.front() == '[') {
      // A header after the matched section ends the scan, so only the first section of a name
      // counts.
      if (inSection) break;
      if (SameName(SectionName(text.substr(1), charset), section, charset)) {
        inSection = true;
        place.sectionFound = true;
        // Setting insertAt at the header lets an empty section take its first key right after the
        // header line.
        place.insertAt = line.next;
        place.insertAfterLineEnd = content.substr(line.end, line.next - line.end);
      }
      continue;
    }
    const std::size_t equals = text.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    // Every key line of the section moves insertAt, even after the key was found; only the first
    // matching line is recorded.
    place.insertAt = line.next;
    place.insertAfterLineEnd = content.substr(line.end, line.next - line.end);
    if (!place.keyFound && SameName(Trim(text.substr(0, equals)), key, charset)) {
      place.keyFound = true;
      place.lineBegin = line.begin;
      place.lineEnd = line.end;
      // The value is a view into the content and is valid only while that content lives unchanged.
      place.value = Unquote(Trim(text.substr(equals + 1)));
    }
  }
  return place;
}

std::string SetKey(std::string content, std::string_view section, std::string_view key,
                   std::string_view value, Charset charset) {
  const KeyPlace place = FindKey(content, section, key, charset);
  std::string line;
  line.append(Trim(key)).append("=").append(Quoted(value));
  if (place.keyFound) {
    // Only the span up to lineEnd is replaced, so the line keeps its own line end.
    content.replace(place.lineBegin, place.lineEnd - place.lineBegin, line);
    return content;
  }
  const std::string lineEnd(LineEndOf(content));
  if (place.sectionFound) {
    // The section's last line may be the file's last, without a line end.
    const bool ended = !place.insertAfterLineEnd.empty();
    const std::string newLineEnd(ended ? place.insertAfterLineEnd : lineEnd);
    std::string insertion = ended ? "" : lineEnd;
    insertion.append(line).append(newLineEnd);
    content.insert(place.insertAt, insertion);
    return content;
  }
  // Starts the new section on a line of its own when the text does not end with a line break.
  if (!content.empty() && !EndsWithLineEnd(content)) content.append(lineEnd);
  content.append("[").append(Trim(section)).append("]").append(lineEnd);
  content.append(line).append(lineEnd);
  return content;
}

}  // namespace morvane
