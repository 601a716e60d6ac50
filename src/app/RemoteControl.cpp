/*
 * Carries a command from a command line to a running copy, and serves it there. CallRunningCopy
 * parses the arguments, stamps the message with a deadline, and either sends it once or follows a
 * stream; it then turns the delivery and the reply into an exit code with stdout and stderr text.
 * RemoteServer registers itself with the channel when it is built. It refuses late or unparseable
 * messages, hands the rest to the line, and logs these and the channel's notes with the time.
 */
#include "app/RemoteControl.h"

#include <utility>

#include "text/Texts.h"

namespace morvane {

namespace {
using texts::commandLine::ErrorLine;

CommandLineCall Exit(int code, std::string err) {
  CommandLineCall call;
  call.exitCode = code;
  call.err = std::move(err);
  return call;
}

// What a follower heard: the answer first, then the stream's items.
class FollowedLine {
 public:
  explicit FollowedLine(const std::function<bool(const std::string&)>& printLine)
      : printLine_(printLine) {}

  // Whether more is to come.
  bool Received(const std::string& text) {
    // The first text is always the reply. A reply that cannot be decoded counts as exit code 1
    // with the unreadable-answer text, and any code other than done stops the stream.
    if (!answer_) {
      answer_ = DecodeReply(text).value_or(RemoteReply{1, texts::commandLine::UnreadableAnswer});
      if (answer_->exitCode != RemoteDone) return false;
      return Print(answer_->output);
    }
    const std::optional<StreamItem> item = DecodeStreamItem(text);
    // A text that is not a stream item stops the stream like an end item does, but it leaves
    // ended_ false, so Outcome reports the copy as vanished.
    if (!item || item->end) {
      ended_ = item.has_value();
      return false;
    }
    return Print(item->line);
  }

  [[nodiscard]] CommandLineCall Outcome() const {
    // The checks run in a fixed order: an error reply comes before a gone reader, and that comes
    // before a stream that stopped without its end item.
    if (answer_ && answer_->exitCode != RemoteDone) {
      return Exit(answer_->exitCode, ErrorLine(answer_->output));
    }
    // Nobody to tell: the status bar that read the lines has gone.
    if (readerGone_) return Exit(1, {});
    if (!ended_) return Exit(1, ErrorLine(texts::commandLine::Vanished));
    return Exit(RemoteDone, {});
  }

 private:
  bool Print(const std::string& line) {
    // A false return from printLine means nobody reads any more. It stops the stream and is kept
    // for Outcome.
    readerGone_ = !printLine_(line + "\n");
    return !readerGone_;
  }

  // This is a reference to the caller's function, so a FollowedLine must not outlive the call that
  // built it.
  const std::function<bool(const std::string&)>& printLine_;
  std::optional<RemoteReply> answer_;
  bool ended_ = false;
  bool readerGone_ = false;
};

// Maps a failed delivery of a follow call. Answered never reaches here from CallRunningCopy; like
// Unreachable, it ends in the unreachable text.
CommandLineCall Undelivered(port::Delivery delivery) {
  switch (delivery) {
    case port::Delivery::NoServer:
      return Exit(RemoteNoRunningCopy, ErrorLine(texts::commandLine::NoRunningCopy));
    case port::Delivery::NoAnswer: return Exit(1, ErrorLine(texts::commandLine::NoAnswer));
    case port::Delivery::Unreachable:
    case port::Delivery::Answered: break;
  }
  return Exit(1, ErrorLine(texts::commandLine::Unreachable));
}

}  // namespace

CommandLineCall CallRunningCopy(const std::vector<std::string>& arguments,
                                port::RemoteChannel& channel, const std::string& address,
                                const std::function<bool(const std::string&)>& printLine) {
  const std::optional<RemoteArguments> parsed = ParseRemoteArguments(arguments);
  // With no parsed arguments the call comes back empty, with neither an exit code nor a request
  // for the start.
  if (!parsed) return {};
  if (!parsed->request) {
    return Exit(RemoteBadArguments, ErrorLine(parsed->error) + texts::commandLine::Usage + "\n");
  }
  const RemoteRequest& request = *parsed->request;
  // One clock reading sets both limits: the deadline written into the message, which the server
  // checks when it arrives, and this caller's own budget for the call.
  const int64_t calledAt = channel.NowMSecs();
  if (request.follow) {
    FollowedLine line(printLine);
    const port::Delivery delivery = channel.Follow(
        address, DateMessage(RemoteMessage(request), calledAt + RemoteCommandDeadlineMSecs),
        calledAt + RemoteCallBudgetMSecs,
        [&line](const std::string& text) { return line.Received(text); });
    return delivery == port::Delivery::Answered ? line.Outcome() : Undelivered(delivery);
  }
  const port::RemoteAnswer answer = channel.Send(
      address, DateMessage(RemoteMessage(request), calledAt + RemoteCommandDeadlineMSecs),
      calledAt + RemoteCallBudgetMSecs);
  switch (answer.delivery) {
    case port::Delivery::NoServer:
      // A request is handed back as atStart only when no copy serves and its verb starts the line;
      // the new line then applies it itself.
      if (StartsTheLine(request.verb)) {
        CommandLineCall call;
        call.atStart = request;
        return call;
      }
      return Exit(RemoteNoRunningCopy, ErrorLine(texts::commandLine::NoRunningCopy));
    case port::Delivery::NoAnswer: return Exit(1, ErrorLine(texts::commandLine::NoAnswer));
    case port::Delivery::Unreachable: return Exit(1, ErrorLine(texts::commandLine::Unreachable));
    case port::Delivery::Answered: break;
  }
  const std::optional<RemoteReply> reply = DecodeReply(answer.text);
  if (!reply) return Exit(1, ErrorLine(texts::commandLine::UnreadableAnswer));
  if (reply->exitCode != RemoteDone) return Exit(reply->exitCode, ErrorLine(reply->output));
  CommandLineCall call = Exit(RemoteDone, {});
  // A done reply with empty output prints nothing; any other output gets a trailing newline.
  if (!reply->output.empty()) call.out = reply->output + "\n";
  return call;
}

// Serve receives *this while the server is still being built, so every member it may touch through
// Noted or MessageReceived must be declared before service_.
RemoteServer::RemoteServer(LineTimer& line, port::RemoteChannel& channel,
                           const std::string& address,
                           std::function<void(const std::string&)> writeNote)
    : line_(line),
      channel_(channel),
      log_(std::move(writeNote)),
      service_(channel.Serve(address, *this)) {}

std::string RemoteServer::MessageReceived(const std::string& message,
                                          const port::MakeFollower& makeFollower) {
  const DatedMessage dated = ReadDatedMessage(message);
  // A late message still gets an answer, exit code 1 with the too-late text, and it is logged.
  if (ArrivedTooLate(dated, channel_.NowMSecs())) {
    // Its caller has given up and told its user that nothing happened.
    log_.Note(channel_.NowMSecs(), texts::notes::DroppedLate);
    return EncodeReply({1, texts::commandLine::TooLate});
  }
  const RemoteArguments parsed = ParseRemoteMessage(dated.message);
  if (!parsed.request) {
    // Our own command line sends only what it has checked: this came from
    // elsewhere, and goes no further.
    log_.Note(channel_.NowMSecs(), texts::notes::DroppedBad(parsed.error));
    return EncodeReply({RemoteBadArguments, parsed.error});
  }
  // Only follow requests call makeFollower; other requests run on the line at once.
  if (parsed.request->follow)
    return EncodeReply(line_.AddFollower(*parsed.request, makeFollower()));
  return EncodeReply(line_.RunRemote(*parsed.request));
}

void RemoteServer::Noted(port::RemoteNote note) {
  using enum port::RemoteNote;
  // The text starts empty, so a note outside the listed cases is still logged, with empty text.
  const char* text = "";
  switch (note) {
    case AnotherCopyServes: text = texts::notes::AnotherCopyServes; break;
    case TookOver: text = texts::notes::TookOver; break;
    case Oversized: text = texts::notes::Oversized; break;
    case NotOurs: text = texts::notes::NotOurs; break;
    case OtherUser: text = texts::notes::OtherUser; break;
    case OutOfDescriptors: text = texts::notes::OutOfDescriptors; break;
    case UnsafeFolder: text = texts::notes::UnsafeFolder; break;
    case BusLost: text = texts::notes::BusLost; break;
  }
  log_.Note(channel_.NowMSecs(), text);
}

}  // namespace morvane
