#include "SessionBusCall.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "port/RemoteProtocol.h"

namespace morvane::sessionbus {

std::string ServiceName(const std::string& address) {
  return std::string(Interface) + ".i" + address;
}

namespace {

constexpr char BusName[] = "org.freedesktop.DBus";
constexpr char BusPath[] = "/org/freedesktop/DBus";

int LeftMSecs(Moment by) {
  // libdbus takes 0 for "no time at all" only on some paths; one millisecond
  // is as good as none.
  return static_cast<int>(std::clamp<int64_t>(
      std::chrono::ceil<std::chrono::milliseconds>(by - std::chrono::steady_clock::now()).count(),
      1, INT32_MAX));
}

struct CloseConnection {
  void operator()(DBusConnection* connection) const {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
  }
};
struct UnrefMessage {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

class Error {
 public:
  Error() { dbus_error_init(&error_); }
  ~Error() { dbus_error_free(&error_); }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;

  DBusError* Get() { return &error_; }
  [[nodiscard]] bool Is(const char* name) const { return dbus_error_has_name(&error_, name); }
  [[nodiscard]] bool TimedOut() const {
    return Is(DBUS_ERROR_NO_REPLY) || Is(DBUS_ERROR_TIMEOUT) || Is(DBUS_ERROR_TIMED_OUT);
  }

 private:
  DBusError error_;
};

struct UnrefPendingCall {
  void operator()(DBusPendingCall* pending) const { dbus_pending_call_unref(pending); }
};
using PendingCall = std::unique_ptr<DBusPendingCall, UnrefPendingCall>;

enum class Wait { Replied, Late, Failed };

// Sends message and waits until by for its reply. libdbus's own blocking
// call would wait out a bus that takes the connection but never finishes the
// handshake, whatever its timeout; here the wait goes a slice at a time.
Wait CallUntil(DBusConnection* connection, DBusMessage* message, Moment by, Message& reply,
               Error& error) {
  DBusPendingCall* sent = nullptr;
  if (!dbus_connection_send_with_reply(connection, message, &sent, LeftMSecs(by)) ||
      sent == nullptr) {
    return Wait::Failed;
  }
  const PendingCall pending(sent);
  while (!dbus_pending_call_get_completed(pending.get())) {
    if (std::chrono::steady_clock::now() >= by) return Wait::Late;
    if (!dbus_connection_read_write_dispatch(connection, std::min(LeftMSecs(by), 50))) {
      return Wait::Failed;  // disconnected
    }
  }
  reply.reset(dbus_pending_call_steal_reply(pending.get()));
  if (!reply) return Wait::Failed;
  if (dbus_set_error_from_message(error.Get(), reply.get())) {
    return error.TimedOut() ? Wait::Late : Wait::Failed;
  }
  return Wait::Replied;
}

// A connection to the session bus that has said Hello, or why there is none.
struct Connected {
  Connection connection;
  Outcome failure = Outcome::NoBus;
};

Connected Connect(Moment connectBy) {
  const char* busAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (busAddress == nullptr || *busAddress == '\0') return {};
  Error connectError;
  // A private connection: nothing else in the process shares it, and it
  // leaves the process alone when the bus goes away.
  Connection connection(dbus_connection_open_private(busAddress, connectError.Get()));
  if (!connection) return {};
  dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);

  // The bus's Hello by hand: dbus_bus_register would wait 25 s for a bus
  // that has stopped answering, and the caller has less than two.
  const Message hello(dbus_message_new_method_call(BusName, BusPath, BusName, "Hello"));
  if (!hello) return {};
  Message welcome;
  Error helloError;
  switch (CallUntil(connection.get(), hello.get(), connectBy, welcome, helloError)) {
    case Wait::Replied: break;
    case Wait::Late: return {nullptr, Outcome::Wedged};
    case Wait::Failed: return {};
  }
  const char* uniqueName = nullptr;
  if (!dbus_message_get_args(welcome.get(), nullptr, DBUS_TYPE_STRING, &uniqueName,
                             DBUS_TYPE_INVALID) ||
      !dbus_bus_set_unique_name(connection.get(), uniqueName)) {
    return {};
  }
  return {std::move(connection), Outcome::Answered};
}

// Calls Command(message) of the copy at address; reply holds the copy's
// answer when the outcome is Answered.
BusAnswer Command(DBusConnection* connection, const std::string& address,
                  const std::string& message, Moment deadline, Message& reply) {
  const std::string service = ServiceName(address);
  const Message call(
      dbus_message_new_method_call(service.c_str(), ObjectPath, Interface, "Command"));
  // The message is the program's own words, plain ASCII, so libdbus's
  // check of its UTF-8 cannot fail.
  const char* text = message.c_str();
  if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) {
    return {Outcome::NoBus, {}};
  }
  Error callError;
  if (CallUntil(connection, call.get(), deadline, reply, callError) != Wait::Replied) {
    if (callError.Is(DBUS_ERROR_SERVICE_UNKNOWN) || callError.Is(DBUS_ERROR_NAME_HAS_NO_OWNER)) {
      return {Outcome::NoServer, {}};
    }
    return {Outcome::NoAnswer, {}};
  }
  const char* answer = nullptr;
  if (!dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &answer, DBUS_TYPE_INVALID)) {
    return {Outcome::NoAnswer, {}};
  }
  return {Outcome::Answered, answer};
}

// A signal's first argument, a string; empty when it has none.
std::string StringArgument(DBusMessage* message) {
  const char* text = nullptr;
  if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) {
    return {};
  }
  return text;
}

// Whether a signal says that owner has left the name: the line has gone.
bool OwnerLeft(DBusMessage* message, const std::string& service, const char* owner) {
  const char* name = nullptr;
  const char* oldOwner = nullptr;
  const char* newOwner = nullptr;
  return dbus_message_is_signal(message, BusName, "NameOwnerChanged") &&
         dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING,
                               &oldOwner, DBUS_TYPE_STRING, &newOwner, DBUS_TYPE_INVALID) &&
         service == name && std::strcmp(oldOwner, owner) == 0;
}

}  // namespace

BusAnswer Send(const std::string& address, const std::string& message, Moment connectBy,
               Moment deadline) {
  const Connected bus = Connect(connectBy);
  if (!bus.connection) return {bus.failure, {}};
  DBusConnection* const connection = bus.connection.get();
  Message reply;
  return Command(connection, address, message, deadline, reply);
}

BusAnswer Follow(const std::string& address, const std::string& message, Moment connectBy,
                 Moment deadline, const std::function<bool(const std::string&)>& received) {
  const Connected bus = Connect(connectBy);
  if (!bus.connection) return {bus.failure, {}};
  DBusConnection* const connection = bus.connection.get();
  // Before the command, so that a copy killed right after its answer is
  // seen to go.
  const std::string service = ServiceName(address);
  const std::string rule = "type='signal',sender='" + std::string(BusName) +
                           "',member='NameOwnerChanged',arg0='" + service + "'";
  const Message addMatch(dbus_message_new_method_call(BusName, BusPath, BusName, "AddMatch"));
  const char* ruleText = rule.c_str();
  Message matched;
  Error matchError;
  if (!addMatch ||
      !dbus_message_append_args(addMatch.get(), DBUS_TYPE_STRING, &ruleText, DBUS_TYPE_INVALID) ||
      CallUntil(connection, addMatch.get(), connectBy, matched, matchError) != Wait::Replied) {
    return {Outcome::Wedged, {}};
  }
  Message reply;
  BusAnswer answer = Command(connection, address, message, deadline, reply);
  if (answer.outcome != Outcome::Answered) return answer;
  // The signals come from the connection that answered, to this one alone.
  const std::string owner = dbus_message_get_sender(reply.get());
  // The answer's text is received's, as all that follows.
  if (!received(std::exchange(answer.text, {}))) return answer;
  while (dbus_connection_read_write(connection, -1)) {
    while (const Message next{dbus_connection_pop_message(connection)}) {
      if (OwnerLeft(next.get(), service, owner.c_str())) return answer;
      if (dbus_message_get_sender(next.get()) == nullptr ||
          owner != dbus_message_get_sender(next.get())) {
        continue;
      }
      if (dbus_message_is_signal(next.get(), Interface, ChangedSignal)) {
        if (!received(EncodeStreamItem({.line = StringArgument(next.get())}))) return answer;
      } else if (dbus_message_is_signal(next.get(), Interface, EndedSignal)) {
        (void)received(EncodeStreamItem({.end = true, .line = {}}));
        return answer;
      }
    }
  }
  return answer;  // the bus went away
}

std::vector<std::string> ServedAddresses(Moment deadline) {
  const Connected bus = Connect(deadline);
  if (!bus.connection) return {};
  const Message call(dbus_message_new_method_call(BusName, BusPath, BusName, "ListNames"));
  Message reply;
  Error error;
  if (!call ||
      CallUntil(bus.connection.get(), call.get(), deadline, reply, error) != Wait::Replied) {
    return {};
  }
  char** names = nullptr;
  int count = 0;
  if (!dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &names,
                             &count, DBUS_TYPE_INVALID)) {
    return {};
  }
  const std::string prefix = ServiceName({});
  std::vector<std::string> addresses;
  for (int i = 0; i < count; ++i) {
    const std::string_view name = names[i];
    if (name.size() > prefix.size() && name.starts_with(prefix)) {
      addresses.emplace_back(name.substr(prefix.size()));
    }
  }
  dbus_free_string_array(names);
  return addresses;
}

}  // namespace morvane::sessionbus
