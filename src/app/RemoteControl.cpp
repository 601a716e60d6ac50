#include "app/RemoteControl.h"

#include <utility>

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
  const int64_t calledAt = channel.NowMSecs();
  const port::RemoteAnswer answer = channel.Send(
      address, DateMessage(RemoteMessage(request), calledAt + RemoteCommandDeadlineMSecs),
      calledAt + RemoteCallBudgetMSecs);
  switch (answer.delivery) {
    case port::Delivery::NoServer:
      if (StartsTheLine(request.verb)) {
        CommandLineCall call;
        call.atStart = request;
        return call;
      }
      return Exit(RemoteNoRunningCopy, "Morvane: no running copy\n");
    case port::Delivery::NoAnswer: return Exit(1, "Morvane: the running copy did not answer\n");
    case port::Delivery::Unreachable:
      return Exit(1, "Morvane: could not reach a running copy in time; nothing was sent\n");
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
                           const std::string& address,
                           std::function<void(const std::string&)> writeNote)
    : line_(line),
      channel_(channel),
      log_(std::move(writeNote)),
      service_(channel.Serve(address, *this)) {}

std::string RemoteServer::MessageReceived(const std::string& message) {
  const DatedMessage dated = ReadDatedMessage(message);
  if (ArrivedTooLate(dated, channel_.NowMSecs())) {
    // Its caller has given up and told its user that nothing happened.
    log_.Note(channel_.NowMSecs(), "dropped a command that came after its caller had given up");
    return EncodeReply({1, "too late"});
  }
  const RemoteArguments parsed = ParseRemoteMessage(dated.message);
  if (!parsed.request) {
    // Our own command line sends only what it has checked: this came from
    // elsewhere, and goes no further.
    log_.Note(channel_.NowMSecs(), "dropped a command: " + parsed.error);
    return EncodeReply({RemoteBadArguments, parsed.error});
  }
  return EncodeReply(line_.RunRemote(*parsed.request));
}

void RemoteServer::Noted(port::RemoteNote note) {
  using enum port::RemoteNote;
  const char* text = "";
  switch (note) {
    case AnotherCopyServes:
      text = "another copy serves this settings file; this copy takes its commands once it quits";
      break;
    case TookOver: text = "the other copy quit; this copy takes the commands now"; break;
    case Oversized: text = "dropped an oversized command"; break;
    case NotOurs: text = "dropped a message that is not ours"; break;
    case OtherUser: text = "refused a command from another user"; break;
    case OutOfDescriptors: text = "out of file descriptors: taking no commands for a moment"; break;
    case UnsafeFolder:
      text = "the command socket's folder is not a private folder of this user: no socket";
      break;
    case BusLost: text = "the session bus stopped answering: connecting again"; break;
  }
  log_.Note(channel_.NowMSecs(), text);
}
