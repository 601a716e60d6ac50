#include "app/RemoteControl.h"

#include <cstdio>

#include "settings/SettingsLocation.h"

std::string AddressOfSettings(const std::string& programFilePath,
                              const std::function<std::string()>& userSettingsFolder) {
  const SettingsLocation location = LocateSettings(programFilePath, userSettingsFolder);
  return RemoteAddress(location.iniFileName, location.section);
}

namespace {
CommandLineCall Exit(int code, std::string err) {
  CommandLineCall call;
  call.exitCode = code;
  call.err = std::move(err);
  return call;
}
}  // namespace

CommandLineCall CallRunningCopy(const std::vector<std::string>& arguments,
                                port::RemoteChannel& channel, const std::string& address) {
  const std::optional<RemoteArguments> parsed = ParseRemoteArguments(arguments);
  if (!parsed) return {};
  if (!parsed->request) {
    return Exit(RemoteBadArguments, "Morvane: " + parsed->error + "\n" + RemoteUsage + "\n");
  }
  const RemoteRequest& request = *parsed->request;
  const port::RemoteAnswer answer =
      channel.Send(address, RemoteMessage(request), RemoteReplyTimeoutMs);
  switch (answer.delivery) {
    case port::Delivery::NoServer:
      if (StartsTheLine(request.verb)) {
        CommandLineCall call;
        call.atStart = request;
        return call;
      }
      return Exit(RemoteNoRunningCopy, "Morvane: no running copy\n");
    case port::Delivery::NoAnswer: return Exit(1, "Morvane: the running copy did not answer\n");
    case port::Delivery::Answered: break;
  }
  const std::optional<RemoteReply> reply = DecodeReply(answer.text);
  if (!reply) return Exit(1, "Morvane: the running copy's answer is unreadable\n");
  if (reply->exitCode != RemoteDone)
    return Exit(reply->exitCode, "Morvane: " + reply->output + "\n");
  CommandLineCall call = Exit(RemoteDone, {});
  if (!reply->output.empty()) call.out = reply->output + "\n";
  return call;
}

RemoteServer::RemoteServer(LineTimer& line, port::RemoteChannel& channel,
                           const std::string& address)
    : line_(line), service_(channel.Serve(address, *this)) {}

std::string RemoteServer::MessageReceived(const std::string& message) {
  const RemoteArguments parsed = ParseRemoteMessage(message);
  if (!parsed.request) {
    // Our own command line sends only what it has checked: this came from
    // elsewhere, and goes no further.
    std::fprintf(stderr, "Morvane: dropped a command: %s\n", parsed.error.c_str());
    return EncodeReply({RemoteBadArguments, parsed.error});
  }
  return EncodeReply(line_.RunRemote(*parsed.request));
}
