// The way between processes on the scripted desktop: every program of the
// test shares one table of served addresses, and a message is answered at
// once, as a running copy on a quiet desktop answers.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "desktop/RemoteChannel.h"

class ScriptedRemoteChannel final : public port::RemoteChannel {
 public:
  std::unique_ptr<port::RemoteService> Serve(const std::string& address,
                                             port::RemoteEvents& events) override {
    if (served_.contains(address)) return nullptr;
    served_[address] = &events;
    return std::make_unique<Service>(served_, address);
  }

  port::RemoteAnswer Send(const std::string& address, const std::string& message,
                          int32_t /*timeoutMs*/) override {
    const auto found = served_.find(address);
    if (found == served_.end()) return {port::Delivery::NoServer, {}};
    if (silent) return {port::Delivery::NoAnswer, {}};
    return {port::Delivery::Answered, found->second->MessageReceived(message)};
  }

  [[nodiscard]] bool Serves(const std::string& address) const { return served_.contains(address); }

  // The served copy is busy past the caller's wait (a box of its own open).
  bool silent = false;

 private:
  using Served = std::map<std::string, port::RemoteEvents*>;
  class Service final : public port::RemoteService {
   public:
    Service(Served& served, std::string address) : served_(served), address_(std::move(address)) {}
    ~Service() override { served_.erase(address_); }

   private:
    Served& served_;
    std::string address_;
  };

  Served served_;
};
