// The way between processes on the scripted desktop: every program of the
// test shares one table of served addresses, and a message is answered at
// once, as a running copy on a quiet desktop answers. A second copy on an
// address waits behind the first, as on a real desktop. A follower hears
// what the copy passes on while whileFollowing runs, and hangs up after it.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "port/RemoteChannel.h"
#include "port/RemoteProtocol.h"

namespace morvane {

class ScriptedRemoteChannel final : public port::RemoteChannel {
 public:
  std::unique_ptr<port::RemoteService> Serve(const std::string& address,
                                             port::RemoteEvents& events) override {
    std::deque<port::RemoteEvents*>& copies = served_[address];
    copies.push_back(&events);
    if (copies.size() > 1) events.Noted(port::RemoteNote::AnotherCopyServes);
    return std::make_unique<Service>(served_, address, events);
  }

  std::vector<std::string> ServedAddresses(int64_t) override {
    std::vector<std::string> addresses;
    for (const auto& [address, copies] : served_) {
      if (!copies.empty()) addresses.push_back(address);
    }
    return addresses;
  }

  port::RemoteAnswer Send(const std::string& address, const std::string& message,
                          int64_t deadlineMSecs) override {
    if (unreachable) return {port::Delivery::Unreachable, {}};
    if (!Serves(address)) return {port::Delivery::NoServer, {}};
    if (stopped) {
      // The message waits in the copy's queue; the caller gives up.
      late_.emplace_back(address, message);
      nowMSecs = std::max(nowMSecs, deadlineMSecs);
      return {port::Delivery::NoAnswer, {}};
    }
    return {port::Delivery::Answered, served_[address].front()->MessageReceived(message, Keep())};
  }

  port::Delivery Follow(const std::string& address, const std::string& message,
                        int64_t deadlineMSecs,
                        const std::function<bool(const std::string&)>& received) override {
    const auto hearing = std::make_shared<Hearing>(Hearing{received});
    hearing_ = hearing;
    const port::RemoteAnswer answer = Send(address, message, deadlineMSecs);
    hearing_ = nullptr;
    if (answer.delivery != port::Delivery::Answered) return answer.delivery;
    if (received(answer.text) && whileFollowing) whileFollowing();
    hearing->received = nullptr;
    return port::Delivery::Answered;
  }

  int64_t NowMSecs() override { return nowMSecs; }

  [[nodiscard]] bool Serves(const std::string& address) const {
    const auto found = served_.find(address);
    return found != served_.end() && !found->second.empty();
  }

  // The served copy wakes and reads what came while it was stopped; the
  // answers go nowhere.
  void Resume() {
    stopped = false;
    for (const auto& [address, message] : std::exchange(late_, {})) {
      if (Serves(address)) (void)served_[address].front()->MessageReceived(message, Keep());
    }
  }

  // The served copy takes no messages (stopped, or a box of its own open).
  bool stopped = false;
  // The way to every address hangs (a stopped bus daemon).
  bool unreachable = false;
  // What happens while a follower listens.
  std::function<void()> whileFollowing;
  int64_t nowMSecs = 1'000'000;

 private:
  // The follower's ear while it listens.
  struct Hearing {
    std::function<bool(const std::string&)> received;
    bool ended = false;
  };
  class Follower final : public port::RemoteFollower {
   public:
    explicit Follower(std::shared_ptr<Hearing> hearing) : hearing_(std::move(hearing)) {}
    bool Pass(const std::string& line) override { return Hear({.line = line}); }
    void End() override { (void)Hear({.end = true, .line = {}}); }

   private:
    bool Hear(const StreamItem& item) {
      if (!hearing_ || !hearing_->received || hearing_->ended) return false;
      hearing_->ended = !hearing_->received(EncodeStreamItem(item));
      return !hearing_->ended;
    }
    std::shared_ptr<Hearing> hearing_;
  };
  // The way to the sender of the message being answered: the follower that
  // sent it, else one that hears nothing.
  port::MakeFollower Keep() {
    return [this] { return std::make_unique<Follower>(std::exchange(hearing_, nullptr)); };
  }

  using Served = std::map<std::string, std::deque<port::RemoteEvents*>>;
  class Service final : public port::RemoteService {
   public:
    Service(Served& served, std::string address, port::RemoteEvents& events)
        : served_(served), address_(std::move(address)), events_(events) {}
    ~Service() override {
      std::deque<port::RemoteEvents*>& copies = served_[address_];
      const bool serving = copies.front() == &events_;
      copies.erase(std::find(copies.begin(), copies.end(), &events_));
      if (serving && !copies.empty()) copies.front()->Noted(port::RemoteNote::TookOver);
    }

   private:
    Served& served_;
    std::string address_;
    port::RemoteEvents& events_;
  };

  Served served_;
  std::vector<std::pair<std::string, std::string>> late_;
  std::shared_ptr<Hearing> hearing_;
};

}  // namespace morvane
