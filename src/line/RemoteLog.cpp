#include "line/RemoteLog.h"

#include <utility>

namespace {

// The length of the UTF-8 character at text[i], 0 when it is none or a
// control character of the C1 range.
std::size_t PrintableCharacter(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead >= 0x20 && lead < 0x7f) return 1;
  std::size_t length = 0;
  uint32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i + k) & 0x3fu);
  }
  constexpr uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = code < Least[length];
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  if (overlong || surrogate || code > 0x10ffff || code < 0xa0) return 0;
  return length;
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
  if (inSecond_ == 0 || nowMSecs - secondBegan_ >= 1000 || nowMSecs < secondBegan_) {
    secondBegan_ = nowMSecs;
    inSecond_ = 0;
  }
  if (inSecond_ == RemoteNotesPerSecond) {
    ++leftOut_;
    return;
  }
  ++inSecond_;
  std::string line = "Morvane: ";
  if (leftOut_ > 0) {
    line += "(" + std::to_string(leftOut_) + " notes left out) ";
    leftOut_ = 0;
  }
  write_(line + LoggableText(text) + "\n");
}
