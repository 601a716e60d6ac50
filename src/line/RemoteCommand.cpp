#include "line/RemoteCommand.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "text/IntConv.h"
#include "text/IsDigits.h"
#include "text/Texts.h"
#include "time/MSecs.h"

namespace morvane {

namespace {

// The date-time text in its full form, the date never alone.
std::string FullDateTimeText(int64_t msecs) {
  return DateToText(DateOfDayNumber(msecs / MSecsPerDay)) + " " + TimeToText(TimeOfDayOf(msecs));
}

// A program file's name may hold any character but "/": the name of a
// renamed copy is escaped as a JSON string needs.
std::string JsonEscaped(const std::string& text) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      escaped += '\\';
      escaped += c;
    } else if (byte < 0x20) {
      escaped += "\\u00";
      escaped += Hex[byte >> 4];
      escaped += Hex[byte & 15];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::optional<RemoteArguments> ParseRemoteArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty() || !arguments.front().starts_with("--")) return std::nullopt;
  return ParseRemoteWords(arguments);
}

namespace {
constexpr std::string_view DeadlineWord = "--until\n";
}  // namespace

std::string DateMessage(const std::string& message, int64_t deadlineMSecs) {
  return std::string(DeadlineWord) + std::to_string(deadlineMSecs) + "\n" + message;
}

DatedMessage ReadDatedMessage(const std::string& text) {
  if (!text.starts_with(DeadlineWord)) return {std::nullopt, text};
  const std::size_t begin = DeadlineWord.size();
  const std::size_t end = text.find('\n', begin);
  const std::string digits = text.substr(begin, end == std::string::npos ? end : end - begin);
  // A deadline that does not read leaves the whole text to be refused.
  if (end == std::string::npos || !IsDigits(digits) || digits.size() > 18) {
    return {std::nullopt, text};
  }
  return {ParseInt64(digits), text.substr(end + 1)};
}

bool ArrivedTooLate(const DatedMessage& dated, int64_t nowMSecs) {
  return dated.deadlineMSecs && nowMSecs > *dated.deadlineMSecs;
}

bool StartsTheLine(RemoteVerb verb) {
  return verb == RemoteVerb::Restart || verb == RemoteVerb::Period || verb == RemoteVerb::Hourly ||
         verb == RemoteVerb::Endless;
}

std::string RemoteAddress(const std::string& iniFileName, const std::string& section) {
  // FNV-1a: stable across runs and builds, which std::hash need not be.
  std::string key = iniFileName + '\n' + section;
#ifdef _WIN32
  // Windows takes "Tea.ini" for "tea.ini" and "[Tea]" for "[tea]": one file,
  // one timer, one address.
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
#endif
  uint64_t hash = 0xcbf29ce484222325u;
  for (const unsigned char c : key) {
    hash = (hash ^ c) * 0x100000001b3u;
  }
  static constexpr char Hex[] = "0123456789abcdef";
  std::string address(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) address[i] = Hex[hash & 15];
  return address;
}

std::string StatusText(const TimeLeftReading& reading) { return DescribeTimeLeft(reading).text; }

std::string StatusJson(const std::string& name, const TimeLeftReading& reading) {
  const PeriodNow p = ReadPeriodNow(reading);
  std::string text = texts::tooltip::StoppedShort;
  const char* phase = "stopped";
  // The share of the line's full length that is left; a line that stands
  // still or is longer than the work area is full.
  int64_t percentage = 100;
  if (p.phase == PeriodPhase::Ahead) {
    text = CountdownText(SecondsUp(p.start - reading.now));
    phase = "ahead";
  } else if (p.phase == PeriodPhase::Running) {
    const int64_t left = p.end - reading.now;
    text = CountdownText(SecondsUp(left));
    phase = "running";
    percentage = std::clamp<int64_t>(
        std::llround(100.0L * static_cast<long double>(left) / reading.period), 0, 100);
  }
  // The texts hold no quote, backslash or control character: nothing to
  // escape.
  std::string json = "{\"name\": \"" + JsonEscaped(name) + "\", \"text\": \"" + text +
                     "\", \"tooltip\": \"" + StatusText(reading) +
                     "\", \"percentage\": " + std::to_string(percentage) + ", \"class\": \"" +
                     phase + "\", \"count\": " + std::to_string(p.count);
  if (p.phase != PeriodPhase::Stopped) {
    json += ", \"start\": \"" + FullDateTimeText(p.start) + "\", \"end\": \"" +
            FullDateTimeText(p.end) + "\"";
  }
  return json + ", \"period\": " + std::to_string(RoundHalfEven(reading.period / 1000)) + "}";
}

std::string StatusLine(const std::string& name, const TimeLeftReading& reading, bool json) {
  return json ? StatusJson(name, reading) : StatusText(reading);
}

}  // namespace morvane
