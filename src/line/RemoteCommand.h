// Commands to a running line from another process: the "--" words of the
// command line, the deadline their message carries, and the status that
// answers "--status". No transport here: the desktop port carries the
// messages, and its protocol holds their words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "line/TimeLeft.h"
#include "port/RemoteProtocol.h"

namespace morvane {

// nullopt when the first argument does not start with "--": the command line
// of old, the period as a whole number.
[[nodiscard]] std::optional<RemoteArguments> ParseRemoteArguments(
    const std::vector<std::string>& arguments);

// A message with the time after which it must not run: the caller's clock
// (port::RemoteChannel::NowMSecs) is the running copy's.
struct DatedMessage {
  std::optional<int64_t> deadlineMSecs;  // none from other D-Bus clients
  std::string message;
};
[[nodiscard]] std::string DateMessage(const std::string& message, int64_t deadlineMSecs);
[[nodiscard]] DatedMessage ReadDatedMessage(const std::string& text);
[[nodiscard]] bool ArrivedTooLate(const DatedMessage& dated, int64_t nowMSecs);

// Whether a request finds the line already running or may start one.
[[nodiscard]] bool StartsTheLine(RemoteVerb verb);

// The address a running copy serves: one per settings file and section, so
// that copies under other names keep their own control. Letters and digits.
// Case counts as it does in the system's file names: on Windows not at all.
[[nodiscard]] std::string RemoteAddress(const std::string& iniFileName, const std::string& section);

// "--status": the tooltip's text.
[[nodiscard]] std::string StatusText(const TimeLeftReading& reading);
// "--status --json": one object for status bars, e.g.
// {"name":"Morvane","text":"41:23","tooltip":"<StatusText>","percentage":69,
//  "class":"running","count":0,"start":"2026/12/15 14:00:00",
//  "end":"2026/12/15 15:00:00","period":3600}
// name: the timer's, its settings section, which "--list" shows.
[[nodiscard]] std::string StatusJson(const std::string& name, const TimeLeftReading& reading);
// What "--status" prints, with "--json" or without.
[[nodiscard]] std::string StatusLine(const std::string& name, const TimeLeftReading& reading,
                                     bool json);

}  // namespace morvane
