// What every remote channel keeps alike, whatever carries the messages: the
// message of a request, its size, the time a call may take, and the answer's
// exit code and output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

enum class RemoteVerb { Restart, Period, Hourly, Endless, End, Quit, Status };

struct RemoteRequest {
  RemoteVerb verb = RemoteVerb::Status;
  int32_t period = 0;      // Period: seconds
  bool endlessOn = false;  // Endless
  bool json = false;       // Status
  bool follow = false;     // Status: the status again each time it changes
};

// The words of a command line, or of a message, that ask a running copy for
// something.
struct RemoteArguments {
  std::optional<RemoteRequest> request;
  // Why the words make no request, naming the argument at fault.
  std::string error;
};

// The words as the command line gives them, one request or the fault. A
// period must lie in 1 to PeriodCeiling seconds, as the period prompt takes
// it.
[[nodiscard]] RemoteArguments ParseRemoteWords(const std::vector<std::string>& words);

// The request as a message and back: its command-line words, one a line
// ("--period\n90", "--status\n--json", "--status\n--follow"). Every sender builds its message here,
// the D-Bus methods too; callers outside the program send the same text.
[[nodiscard]] std::string RemoteMessage(const RemoteRequest& request);
[[nodiscard]] RemoteArguments ParseRemoteMessage(const std::string& message);

// Exit codes of a command-line call.
inline constexpr int RemoteDone = 0;
inline constexpr int RemoteBadArguments = 2;
inline constexpr int RemoteNoRunningCopy = 3;
// A prompt, message or dialog of the running copy is open, and a command
// waits until it is closed: nothing ran, nothing changed.
inline constexpr int RemoteBoxOpen = 1;

// A message larger than this is no message of ours.
inline constexpr std::size_t RemoteMessageLimit = 4096;
// A running copy runs a command only within this time of its call; later,
// the caller may have given up, and its exit code said that nothing ran.
inline constexpr int64_t RemoteCommandDeadlineMSecs = 1000;
// The caller gives up after this, whatever it waits for (the bus, a socket,
// the answer), so that the whole call ends within two seconds.
inline constexpr int64_t RemoteCallBudgetMSecs = 1800;

struct RemoteReply {
  int exitCode = RemoteDone;
  std::string output;  // printed to stdout, a line
};
[[nodiscard]] std::string EncodeReply(const RemoteReply& reply);
// nullopt for an answer that is not one of ours.
[[nodiscard]] std::optional<RemoteReply> DecodeReply(const std::string& text);

// What a follower hears after the answer, where the channel carries plain
// texts: a line of the stream, or the end of the line.
struct StreamItem {
  bool end = false;
  std::string line;
};
[[nodiscard]] std::string EncodeStreamItem(const StreamItem& item);
// nullopt for a text that is not one of ours.
[[nodiscard]] std::optional<StreamItem> DecodeStreamItem(const std::string& text);

// The bytes a running copy holds for a follower that does not read; one
// that falls further behind is cut off, so that a stalled reader costs the
// line nothing.
inline constexpr std::size_t FollowerBacklogLimit = 4096;

}  // namespace morvane
