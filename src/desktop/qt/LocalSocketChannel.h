// Commands over a local socket: <folder>/<address> in a private folder of
// the user, the socket 0600, the caller's uid checked again. A lock file
// beside the socket decides which copy serves an address, so that a second
// copy waits for the first instead of stealing or unlinking its socket.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "port/RemoteChannel.h"

namespace morvane::localsocket {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept;
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();
  [[nodiscard]] int Get() const { return fd_; }
  [[nodiscard]] bool Valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// A real folder (no symbolic link), owned by this user, mode 0700.
[[nodiscard]] bool IsPrivateFolder(const QByteArray& path);

enum class FolderUse { Serve, Call };
// $XDG_RUNTIME_DIR/morvane; Qt's private runtime folder in its place when
// XDG_RUNTIME_DIR is unset. Serve makes the folder where it is missing.
// Empty when there is no folder, or it is not private (whatever stands
// there is left as it is).
[[nodiscard]] QByteArray SocketFolder(FolderUse use);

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
  SocketService(port::RemoteEvents& events, const QByteArray& folder, const std::string& address,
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
  QByteArray path_;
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

[[nodiscard]] port::RemoteAnswer Send(const QByteArray& path, const std::string& message,
                                      const QDeadlineTimer& deadline);

}  // namespace morvane::localsocket
