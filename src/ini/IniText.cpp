/*
 * Reads and edits INI text in place as bytes, comparing names case-insensitively in ASCII and
 * stepping by CP932 character lengths. FindKey scans line by line for the section and the first
 * matching key. It records where that key's line lies and where a new key would go. SetKey uses
 * the result to replace the line, insert into the section or append a new section, keeping the
 * file's own line-end style.
 */
#include "ini/IniText.h"

#include "common/Cp932.h"

namespace initext {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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

// Quotes a value only when reading it back would change it, because Trim drops edge blanks and
// Unquote strips outer quotes; e.g. a value that is "x" with its quotes is stored inside a second
// pair, so reading gives back "x" with its quotes.
std::string Quoted(std::string_view value) {
  const bool changedByReading = !value.empty() && (IsBlank(value.front()) ||
                                                   IsBlank(value.back()) || IsQuoted(value));
  if (!changedByReading) return std::string(value);
  return "\"" + std::string(value) + "\"";
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII letters fold; the second byte of a double-byte character is compared
// as it is, since it may look like an ASCII letter.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t at = 0; at < a.size();) {
    const std::size_t length = Cp932CharLength(a, at);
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
std::string_view SectionName(std::string_view afterBracket) {
  // end starts at the size, so a header without "]" takes the whole rest as its name, and the last
  // bracket wins: "[a]b]" gives "a]b".
  std::size_t end = afterBracket.size();
  for (std::size_t at = 0; at < afterBracket.size(); at += Cp932CharLength(afterBracket, at)) {
    if (afterBracket[at] == ']') end = at;
  }
  return Trim(afterBracket.substr(0, end));
}

struct Line {
  std::size_t begin;
  std::size_t end;   // before the line end
  std::size_t next;  // after the line end
};

Line LineAt(std::string_view content, std::size_t begin) {
  const std::size_t lf = content.find('\n', begin);
  if (lf == std::string_view::npos) return {begin, content.size(), content.size()};
  // A CR counts as part of the line end only right before the LF, so end leaves it out of the
  // line's text.
  const std::size_t end = lf > begin && content[lf - 1] == '\r' ? lf - 1 : lf;
  return {begin, end, lf + 1};
}

std::string_view LineEndOf(std::string_view content) {
  const std::size_t lf = content.find('\n');
  // Content with no LF at all, empty content included, gets CRLF for the lines SetKey adds.
  if (lf == std::string_view::npos) return "\r\n";
  return lf > 0 && content[lf - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace

KeyPlace FindKey(std::string_view content, std::string_view section, std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  KeyPlace place;
  bool inSection = false;
  // A UTF-8 BOM is skipped so that a header on the first line is still found.
  std::size_t at = content.substr(0, kUtf8Bom.size()) == kUtf8Bom ? kUtf8Bom.size() : 0;
  while (at < content.size()) {
    const Line line = LineAt(content, at);
    at = line.next;
    const std::string_view text = Trim(content.substr(line.begin, line.end - line.begin));
    if (text.empty() || text.front() == ';') continue;
    if (text.front() == '[') {
      // Only the first matching section is used; the next header ends the scan.
      if (inSection) break;
      if (SameName(SectionName(text.substr(1)), section)) {
        inSection = true;
        place.sectionFound = true;
        place.insertAt = line.next;
      }
      continue;
    }
    const std::size_t equals = text.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    // insertAt moves past each key line of the section, so a new key goes right after the last key
    // line, before any trailing blank or comment lines.
    place.insertAt = line.next;
    // Only the first of duplicate keys is taken; later ones still move insertAt.
    if (!place.keyFound && SameName(Trim(text.substr(0, equals)), key)) {
      place.keyFound = true;
      place.lineBegin = line.begin;
      place.lineEnd = line.end;
      place.value = Unquote(Trim(text.substr(equals + 1)));
    }
  }
  return place;
}

std::string SetKey(std::string content, std::string_view section, std::string_view key,
                   std::string_view value) {
  const KeyPlace place = FindKey(content, section, key);
  std::string line;
  line.append(Trim(key)).append("=").append(Quoted(value));
  if (place.keyFound) {
    // Only the line's text is replaced, and its line end stays. The new text uses the caller's
    // spelling, so a key that matched in another case takes the caller's case.
    content.replace(place.lineBegin, place.lineEnd - place.lineBegin, line);
    return content;
  }
  const std::string_view lineEnd = LineEndOf(content);
  if (place.sectionFound) {
    std::string insertion;
    // The section's last line may be the file's last, without a line end.
    if (place.insertAt == content.size() && content.back() != '\n') insertion.append(lineEnd);
    insertion.append(line).append(lineEnd);
    content.insert(place.insertAt, insertion);
    return content;
  }
  // A new section goes at the end, after a line end if the last line lacks one: "a=1" becomes
  // "a=1\r\n[S]\r\nk=v\r\n".
  if (!content.empty() && content.back() != '\n') content.append(lineEnd);
  content.append("[").append(Trim(section)).append("]").append(lineEnd);
  content.append(line).append(lineEnd);
  return content;
}

}  // namespace initext
