/*
 * Turns the words of a remote command, from a command line or from a message, into one
 * RemoteRequest or a refusal text. It also writes a request back as those same words, one per
 * line. ParseRemoteMessage splits a message at its newlines and hands the pieces to
 * ParseRemoteWords, so both sources meet the same checks. Replies travel as an exit-code line
 * followed by the output, and follow streams travel as line or end items; each has a decoder that
 * gives nullopt for text of another shape. VerbWords is the one table between verbs and their
 * words, read in both directions.
 */
#include "port/RemoteProtocol.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "settings/Settings.h"
#include "text/IntConv.h"
#include "text/IsDigits.h"
#include "text/Texts.h"

namespace morvane {

namespace {

// Pairs a verb with its command-line word, one pair per verb in VerbWords.
struct VerbWord {
  RemoteVerb verb;
  std::string_view word;
};
constexpr std::array VerbWords = {
    VerbWord{RemoteVerb::Restart, "--restart"}, VerbWord{RemoteVerb::Period, "--period"},
    VerbWord{RemoteVerb::Hourly, "--hourly"},   VerbWord{RemoteVerb::Endless, "--endless"},
    VerbWord{RemoteVerb::End, "--end"},         VerbWord{RemoteVerb::Quit, "--quit"},
    VerbWord{RemoteVerb::Status, "--status"},
};

// Scans VerbWords for the verb; an empty view comes back only for a verb the table lacks.
std::string_view WordOf(RemoteVerb verb) {
  for (const VerbWord& w : VerbWords) {
    if (w.verb == verb) return w.word;
  }
  return {};
}

// A refusal carries no request, only the text for the caller to show.
RemoteArguments Refused(const std::string& error) { return {std::nullopt, error}; }

}  // namespace

// --json and --follow may stand anywhere, any number of times; every other word must be a verb,
// and only one is taken. Period and Endless take the next word as their value, so "--period 90
// --status" is refused at --status as a second command. The checks that tie options to Status run
// after the loop, so the order of the words does not matter to them.
RemoteArguments ParseRemoteWords(const std::vector<std::string>& words) {
  std::optional<RemoteRequest> request;
  bool json = false;
  bool follow = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--json" || word == "--follow") {
      (word == "--json" ? json : follow) = true;
      continue;
    }
    const auto* found = std::find_if(VerbWords.begin(), VerbWords.end(),
                                     [&](const VerbWord& w) { return w.word == word; });
    if (found == VerbWords.end()) return Refused(texts::commandLine::UnknownArgument(word));
    if (request) {
      // Names the first verb by its table word and the second as it was given.
      return Refused(texts::commandLine::TwoCommands(std::string(WordOf(request->verb)), word));
    }
    request = RemoteRequest{.verb = found->verb};
    if (found->verb == RemoteVerb::Period) {
      // "--period" as the last word has no value to take.
      if (i + 1 == words.size()) return Refused(texts::commandLine::PeriodNeedsSeconds);
      const std::string& value = words[++i];
      // Leading zeros aside, more than ten digits are beyond any 32-bit ceiling.
      const std::size_t digits =
          value.size() - std::min(value.find_first_not_of('0'), value.size());
      // The digit count comes before the parse, and the range check before the value is stored, so
      // ParseInt32 below sees only 1 to PeriodCeiling; "0090" counts 2 digits, "000" counts 0.
      if (!IsDigits(value) || digits > 10 || ParseInt64(value) < 1 ||
          ParseInt64(value) > PeriodCeiling) {
        return Refused(texts::commandLine::BadPeriod(value, PeriodCeiling));
      }
      request->period = ParseInt32(value);
    } else if (found->verb == RemoteVerb::Endless) {
      // Only the exact lowercase words on and off are taken.
      if (i + 1 == words.size()) return Refused(texts::commandLine::EndlessNeedsOnOff);
      const std::string& value = words[++i];
      if (value != "on" && value != "off") {
        return Refused(texts::commandLine::BadEndless(value));
      }
      request->endlessOn = value == "on";
    }
  }
  if (!request) {
    // Options without a verb: the text names --json when it was given, else --follow.
    return Refused(json ? texts::commandLine::JsonAlone : texts::commandLine::FollowAlone);
  }
  // Both options belong to Status alone; json is checked first, so a line with both on another
  // verb reports json.
  if (json && request->verb != RemoteVerb::Status) {
    return Refused(texts::commandLine::JsonWithoutStatus);
  }
  if (follow && request->verb != RemoteVerb::Status) {
    return Refused(texts::commandLine::FollowWithoutStatus);
  }
  // The flags are stored only once the request has passed every check.
  request->json = json;
  request->follow = follow;
  return {request, {}};
}

// Verb word, then the value of Period or Endless, then the options, each on its own line with no
// trailing newline; {Period, 90} gives "--period\n90", which ParseRemoteMessage reads back as the
// same request.
std::string RemoteMessage(const RemoteRequest& request) {
  std::string message(WordOf(request.verb));
  if (request.verb == RemoteVerb::Period) message += "\n" + std::to_string(request.period);
  if (request.verb == RemoteVerb::Endless) message += request.endlessOn ? "\non" : "\noff";
  if (request.json) message += "\n--json";
  if (request.follow) message += "\n--follow";
  return message;
}

RemoteArguments ParseRemoteMessage(const std::string& message) {
  // The size check comes before any splitting, so a message that is too large builds no word list.
  if (message.size() > RemoteMessageLimit) return Refused(texts::commandLine::MessageTooLarge);
  std::vector<std::string> words;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = message.find('\n', begin);
    // For the last piece, end is npos, end - begin wraps to a huge count, and substr takes the
    // rest of the text. Empty pieces are kept: a trailing newline gives a last empty word, which
    // is refused as unknown.
    words.push_back(message.substr(begin, end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return ParseRemoteWords(words);
}

// {2, "bad"} gives "2\nbad": the code in decimal, a newline, then the output unchanged.
std::string EncodeReply(const RemoteReply& reply) {
  return std::to_string(reply.exitCode) + "\n" + reply.output;
}

// The first line must be digits that parse as an int32 no larger than 255; everything after the
// first newline is the output, newlines included. "3\n" gives code 3 with empty output, while
// "256\nx" and "3" without a newline give nullopt.
std::optional<RemoteReply> DecodeReply(const std::string& text) {
  const std::size_t newline = text.find('\n');
  int32_t code = 0;
  if (newline == std::string::npos || !IsDigits(text.substr(0, newline)) ||
      !TryParseInt32(text.substr(0, newline), code) || code > 255) {
    return std::nullopt;
  }
  return RemoteReply{code, text.substr(newline + 1)};
}

namespace {
// A line item is this prefix plus the line; the end item is the bare word, which holds no newline,
// so the two shapes cannot be mistaken for each other.
constexpr std::string_view LineWord = "line\n";
constexpr std::string_view EndWord = "end";
}  // namespace

std::string EncodeStreamItem(const StreamItem& item) {
  return item.end ? std::string(EndWord) : std::string(LineWord) + item.line;
}

std::optional<StreamItem> DecodeStreamItem(const std::string& text) {
  // Only the exact text "end" is the end; anything after the prefix is the line, which may be
  // empty.
  if (text == EndWord) return StreamItem{.end = true, .line = {}};
  if (!text.starts_with(LineWord)) return std::nullopt;
  return StreamItem{.line = text.substr(LineWord.size())};
}

}  // namespace morvane
