// Commands over the D-Bus session bus, the desktop's own way; the running
// copy's side (SessionBusCall is the caller's): the line owns
// io.morvane.Morvane.i<address> with an object /io/morvane/Morvane whose
// methods are the commands. The line's connection is its own, checked now
// and then, and made again when the bus stops answering it; nothing of the
// line waits on the bus.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>

#include "port/RemoteChannel.h"

namespace morvane::sessionbus {

// How often the line asks the bus whether its connection still works, and
// how long it waits for the answer.
inline constexpr int CheckIntervalMSecs = 2000;
inline constexpr int CheckTimeoutMSecs = 1000;
// How long the line waits before it connects again after a failed try.
inline constexpr int ReconnectDelayMSecs = 2000;

class BusObject;

class BusService final : public QObject {
 public:
  BusService(port::RemoteEvents& events, const std::string& address);
  BusService(const BusService&) = delete;
  BusService& operator=(const BusService&) = delete;
  ~BusService() override;

  // Connects in the background; once connected, serves the name.
  void Start();

 private:
  struct Link;
  void Connect();
  void Connected(const QString& connectionName, bool connected);
  void Check();
  void Lost();
  void Disconnect();

  port::RemoteEvents& events_;
  std::unique_ptr<BusObject> object_;
  QString serviceName_;
  QString connectionName_;
  int attempts_ = 0;
  bool started_ = false;
  bool connecting_ = false;
  bool served_ = false;  // connected once
  bool checking_ = false;
  QTimer check_;
  // The background connect's way back; cut when the service goes first.
  std::shared_ptr<Link> link_;
};

}  // namespace morvane::sessionbus
