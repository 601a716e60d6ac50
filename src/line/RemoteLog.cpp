/*
 * Escapes and cuts text from other processes for logging, and limits how many notes are written
 * each second. LoggableText walks the text one UTF-8 character at a time: it copies printable
 * characters, writes any other byte as \xHH, and stops at the byte limit. Note opens a one-second
 * window at its first note. Notes beyond the limit are only counted, and the next note written
 * reports that count before its own text.
 */
#include "line/RemoteLog.h"

#include <utility>

#include "text/Texts.h"
#include "text/Utf8.h"

namespace morvane {

namespace {

// The length of the UTF-8 character at text[i], 0 when it is no well-formed
// character or a control character (C0, DEL, C1).
std::size_t PrintableCharacter(const std::string& text, std::size_t i) {
  const Utf8Char c = DecodeUtf8(text, i);
  const bool malformed = c.code == ReplacementChar && c.size == 1;
  const bool control = c.code < 0x20 || (c.code >= 0x7f && c.code < 0xa0);
  return malformed || control ? 0 : c.size;
}

}  // namespace

std::string LoggableText(const std::string& text) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  std::size_t i = 0;
  while (i < text.size() && i < RemoteNoteTextLimit) {
    const std::size_t length = PrintableCharacter(text, i);
    if (length == 0) {
      const auto c = static_cast<unsigned char>(text[i]);
      out += "\\x";
      out += Hex[c >> 4];
      out += Hex[c & 15];
      ++i;
    } else if (i + length > RemoteNoteTextLimit) {
      break;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  if (i < text.size()) out += "...";
  return out;
}

RemoteLog::RemoteLog(std::function<void(const std::string&)> write) : write_(std::move(write)) {}

void RemoteLog::Note(int64_t nowMSecs, const std::string& text) {
  // A clock that went backwards also opens a new window.
  if (inSecond_ == 0 || nowMSecs - secondBegan_ >= 1000 || nowMSecs < secondBegan_) {
    secondBegan_ = nowMSecs;
    inSecond_ = 0;
  }
  if (inSecond_ == RemoteNotesPerSecond) {
    ++leftOut_;
    return;
  }
  ++inSecond_;
  std::string line = texts::commandLine::LinePrefix;
  if (leftOut_ > 0) {
    line += texts::notes::NotesLeftOut(leftOut_);
    leftOut_ = 0;
  }
  write_(line + LoggableText(text) + "\n");
}

}  // namespace morvane
