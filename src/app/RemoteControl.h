// Control of a running line from the command line: the call that a command
// line with "--" words makes, and the running copy's side that serves it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "line/LineTimer.h"
#include "line/RemoteCommand.h"
#include "line/RemoteLog.h"
#include "port/RemoteChannel.h"

namespace morvane {

// What a command line comes to before any line starts.
struct CommandLineCall {
  // Set when the call is done and the process exits with it.
  std::optional<int> exitCode;
  // No running copy took the command: the line starts and applies it.
  std::optional<RemoteRequest> atStart;
  std::string out;  // for stdout
  std::string err;  // for stderr
};

// Nothing to do (exitCode and atStart empty) for a command line without
// "--" words. Returns within RemoteCallBudgetMSecs, except when it follows
// the line ("--status --follow"): then it hands each line to printLine as
// it comes, and returns once the line has ended or gone, or printLine says
// that nobody reads the lines any more.
[[nodiscard]] CommandLineCall CallRunningCopy(
    const std::vector<std::string>& arguments, port::RemoteChannel& channel,
    const std::string& address,
    const std::function<bool(const std::string&)>& printLine = [](const std::string&) {
      return true;
    });

// Takes commands for the line while it lives.
class RemoteServer final : public port::RemoteEvents {
 public:
  // writeNote: a line for stderr.
  RemoteServer(LineTimer& line, port::RemoteChannel& channel, const std::string& address,
               std::function<void(const std::string&)> writeNote);
  RemoteServer(const RemoteServer&) = delete;
  RemoteServer& operator=(const RemoteServer&) = delete;

 private:
  [[nodiscard]] std::string MessageReceived(const std::string& message,
                                            const port::MakeFollower& makeFollower) override;
  void Noted(port::RemoteNote note) override;

  LineTimer& line_;
  port::RemoteChannel& channel_;
  RemoteLog log_;
  // Last: the channel may note something as it starts serving.
  std::unique_ptr<port::RemoteService> service_;
};

}  // namespace morvane
