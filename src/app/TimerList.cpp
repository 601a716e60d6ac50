#include "app/TimerList.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "line/RemoteCommand.h"
#include "text/Texts.h"

namespace morvane {

namespace {

constexpr char ListWord[] = "--list";
constexpr char JsonWord[] = "--json";

struct ListedTimer {
  std::string name;
  std::string status;  // the status text
  std::string json;    // the status object
};

// Reads the JSON string that starts at at (its opening quote) into text and
// returns the place after its closing quote; npos when it does not read.
std::size_t ReadJsonString(const std::string& json, std::size_t at, std::string& text) {
  if (at >= json.size() || json[at] != '"') return std::string::npos;
  for (++at; at < json.size(); ++at) {
    if (json[at] == '"') return at + 1;
    const bool escaped = json[at] == '\\';
    if (escaped && ++at == json.size()) return std::string::npos;
    if (escaped && json[at] == 'u') {
      // StatusJson writes "\u00XX" for control characters only.
      if (at + 4 >= json.size()) return std::string::npos;
      unsigned code = 0;
      for (std::size_t digit = at + 1; digit <= at + 4; ++digit) {
        const char c = json[digit];
        const int value = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (value < 0) return std::string::npos;
        code = code << 4 | static_cast<unsigned>(value);
      }
      if (code >= 0x80) return std::string::npos;
      text += static_cast<char>(code);
      at += 4;
      continue;
    }
    text += json[at];
  }
  return std::string::npos;
}

// The name and the status text of a status object that StatusJson wrote:
// the name comes first, the tooltip after it. nullopt for anything else.
std::optional<ListedTimer> ReadStatus(const std::string& json) {
  static constexpr std::string_view NameKey = "{\"name\": ";
  static constexpr std::string_view ToolTipKey = "\"tooltip\": ";
  ListedTimer timer;
  timer.json = json;
  if (!json.starts_with(NameKey) || !json.ends_with('}')) return std::nullopt;
  const std::size_t nameEnd = ReadJsonString(json, NameKey.size(), timer.name);
  if (nameEnd == std::string::npos) return std::nullopt;
  const std::size_t toolTip = json.find(ToolTipKey, nameEnd);
  if (toolTip == std::string::npos ||
      ReadJsonString(json, toolTip + ToolTipKey.size(), timer.status) == std::string::npos) {
    return std::nullopt;
  }
  return timer;
}

}  // namespace

std::optional<CommandLineCall> ListRunningTimers(const std::vector<std::string>& words, bool named,
                                                 port::RemoteChannel& channel) {
  if (words.empty() || !words.front().starts_with("--") ||
      std::find(words.begin(), words.end(), ListWord) == words.end()) {
    return std::nullopt;
  }
  const bool json = std::find(words.begin(), words.end(), JsonWord) != words.end();
  CommandLineCall call;
  if (named || words.size() != (json ? 2u : 1u)) {
    call.exitCode = RemoteBadArguments;
    call.err = texts::commandLine::ErrorLine(texts::commandLine::ListTakesJsonOnly) +
               texts::commandLine::Usage + "\n";
    return call;
  }
  const int64_t deadline = channel.NowMSecs() + RemoteCallBudgetMSecs;
  const std::vector<std::string> addresses = channel.ServedAddresses(deadline);
  const std::string status = RemoteMessage({.verb = RemoteVerb::Status, .json = true});
  std::vector<ListedTimer> timers;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const int64_t now = channel.NowMSecs();
    if (now >= deadline) break;
    // A timer that does not answer costs only its share of the time left:
    // the ones after it still get theirs.
    const int64_t by = now + (deadline - now) / static_cast<int64_t>(addresses.size() - i);
    const port::RemoteAnswer answer = channel.Send(addresses[i], DateMessage(status, by), by);
    if (answer.delivery != port::Delivery::Answered) continue;
    const std::optional<RemoteReply> reply = DecodeReply(answer.text);
    if (!reply || reply->exitCode != RemoteDone) continue;
    if (std::optional<ListedTimer> timer = ReadStatus(reply->output)) {
      timers.push_back(std::move(*timer));
    }
  }
  std::sort(timers.begin(), timers.end(),
            [](const ListedTimer& a, const ListedTimer& b) { return a.name < b.name; });
  call.exitCode = RemoteDone;
  std::vector<std::string> lines;
  for (const ListedTimer& timer : timers) {
    lines.push_back(json ? timer.json : texts::commandLine::ListLine(timer.name, timer.status));
  }
  if (json) {
    std::string array;
    for (const std::string& line : lines) array += (array.empty() ? "" : ", ") + line;
    call.out = "[" + array + "]\n";
  } else {
    for (const std::string& line : lines) call.out += line + "\n";
  }
  return call;
}

}  // namespace morvane
