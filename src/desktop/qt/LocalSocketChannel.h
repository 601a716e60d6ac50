// Commands over a local socket, the running copy's side: <folder>/<address>
// in a private folder of the user, the socket 0600, the caller's uid checked
// again. A lock file beside the socket decides which copy serves an address,
// so that a second copy waits for the first instead of stealing or
// unlinking its socket.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "LocalSocketCall.h"
#include "port/RemoteChannel.h"

namespace morvane::localsocket {

// Callers served at once; more wait in the listen queue.
inline constexpr int MaxCallersAtOnce = 16;
// How long accepting pauses when the process is out of descriptors.
inline constexpr int OutOfDescriptorsPauseMSecs = 250;
// How often a copy that waits for the address tries it again.
inline constexpr int TakeOverRetryMSecs = 500;

class SocketService final : public QObject {
 public:
  // serving: called once this copy holds the address (at once, or once the
  // copy that held it quit).
  SocketService(port::RemoteEvents& events, const std::string& folder, const std::string& address,
                std::function<void()> serving);
  SocketService(const SocketService&) = delete;
  SocketService& operator=(const SocketService&) = delete;
  ~SocketService() override;

  [[nodiscard]] bool Listening() const { return accepting_ != nullptr; }

 private:
  bool TakeAddress();
  bool Listen();
  void Accept();
  void ResumeAccepting();
  void CallerDone();

  port::RemoteEvents& events_;
  std::string path_;
  std::function<void()> serving_;
  Descriptor lock_;  // held while this copy serves; released last
  Descriptor listener_;
  dev_t device_ = 0;  // the socket this copy made, to unlink only that
  ino_t inode_ = 0;
  QTimer retry_;
  QTimer resume_;
  int callers_ = 0;
  bool outOfDescriptors_ = false;
  // Owns the callers of the moment; declared after the listener, so they
  // go first.
  QObject callerOwner_;
  std::unique_ptr<QSocketNotifier> accepting_;
};

}  // namespace morvane::localsocket
