/*
 * Implements the caller's side of the local socket and the pieces the serving side shares with it:
 * private-folder checks, length-prefixed frames, socket addresses and the Descriptor that owns a
 * file descriptor. Send and Follow both go through Connect, which connects and writes one framed
 * message by the deadline, and then through ReadFrames, which hands on frames as they arrive. Both
 * keep a buffer across ReadFrames calls, so bytes read past one frame carry over to the next.
 * ServedAddresses lists the sockets in a folder.
 */
#include "LocalSocketCall.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "LinuxProcess.h"
#include "port/RemoteProtocol.h"

namespace morvane::localsocket {

// The moved-from side is left at -1, so only one owner ever closes the descriptor.
Descriptor::Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) close(fd_);
}

bool IsPrivateFolder(const std::string& path) {
  struct stat status {};
  // lstat does not follow links, so a link to a private folder fails S_ISDIR; masking with 07777
  // also counts setuid, setgid and sticky bits, so the mode must be exactly 0700.
  return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == geteuid() && (status.st_mode & 07777) == 0700;
}

std::string SocketFolder(FolderUse use) {
  const std::string runtime = linuxprocess::RuntimeFolder();
  if (runtime.empty() || !IsPrivateFolder(runtime)) return {};
  std::string folder = runtime + "/morvane";
  // mkdir makes no folder through a symbolic link; whatever stands there
  // already is checked, never changed.
  if (use == FolderUse::Serve && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  // With Call nothing is made, so a missing folder fails this check and gives empty.
  if (!IsPrivateFolder(folder)) return {};
  return folder;
}

std::string Frame(const std::string& text) {
  // Example: a 300-byte text gives the prefix 00 00 01 2C, then the 300 bytes.
  const auto length = static_cast<uint32_t>(text.size());
  std::string frame{static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                    static_cast<char>(length >> 8), static_cast<char>(length)};
  return frame + text;
}

FrameState ReadFrame(const std::string& buffer, std::string& text) {
  if (buffer.size() < 4) return FrameState::Incomplete;
  uint32_t length = 0;
  // The cast to uint8_t keeps bytes of 0x80 and above from sign-extending into the length.
  for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<uint8_t>(buffer[i]);
  // TooLarge is decided from the four-byte header alone, before any payload arrives; text is set
  // only on Complete.
  if (length > RemoteMessageLimit) return FrameState::TooLarge;
  if (buffer.size() < 4 + std::size_t{length}) return FrameState::Incomplete;
  text = buffer.substr(4, length);
  return FrameState::Complete;
}

std::optional<sockaddr_un> SocketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed address supplies the closing NUL, so the path must leave room for it; hence >=.
  if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

namespace {

// Rounding up turns 0.2 ms left into 1 ms, so poll does not return at once before the deadline; a
// passed deadline gives 0.
int64_t LeftMSecs(Moment deadline) {
  return std::max<int64_t>(
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
          .count(),
      0);
}

// Waits until fd has one of events, or the deadline passed (false);
// Moment::max() waits for ever.
bool WaitFor(int fd, short events, Moment deadline) {
  pollfd watched{fd, events, 0};
  for (;;) {
    // poll takes an int, so the wait is capped; -1 is poll's endless wait.
    const int result =
        poll(&watched, 1,
             deadline == Moment::max()
                 ? -1
                 : static_cast<int>(std::min<int64_t>(LeftMSecs(deadline), INT32_MAX)));
    if (result > 0) return true;
    // EINTR polls again with the time left recomputed; a timeout or any other error gives false.
    if (result == 0 || errno != EINTR) return false;
  }
}

}  // namespace

namespace {

// Connects to path and sends the message, by the deadline; an invalid
// descriptor and why when that fails.
Descriptor Connect(const std::string& path, const std::string& message, Moment deadline,
                   port::Delivery& failed) {
  // failed is set ahead of each stage, so an early return carries NoServer until connect succeeds
  // and NoAnswer after.
  failed = port::Delivery::NoServer;
  const std::optional<sockaddr_un> address = SocketAddress(path);
  if (!address) return Descriptor();
  Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // A listener whose queue is full keeps the caller waiting, until then.
  const int64_t waitMSecs = std::max<int64_t>(LeftMSecs(deadline), 1);
  const timeval wait{static_cast<time_t>(waitMSecs / 1000),
                     static_cast<suseconds_t>(waitMSecs % 1000 * 1000)};
  if (!fd.Valid() || setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) != 0) {
    return Descriptor();
  }
  if (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    const bool busy = errno == EAGAIN || errno == EINPROGRESS || errno == EINTR;
    // A timeout or interrupt means something is listening but did not take the call; any other
    // error means no server.
    failed = busy ? port::Delivery::NoAnswer : port::Delivery::NoServer;
    return Descriptor();
  }
  failed = port::Delivery::NoAnswer;
  // Non-blocking only after connect, so each send below waits only through poll against the
  // deadline.
  if (fcntl(fd.Get(), F_SETFL, O_NONBLOCK) != 0) return Descriptor();
  std::string out = Frame(message);
  while (!out.empty()) {
    if (!WaitFor(fd.Get(), POLLOUT, deadline)) return Descriptor();
    // MSG_NOSIGNAL turns a hang-up into an error return instead of SIGPIPE; partial sends are
    // erased and retried.
    const ssize_t sent = send(fd.Get(), out.data(), out.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno != EAGAIN && errno != EINTR) return Descriptor();
    if (sent > 0) out.erase(0, static_cast<std::size_t>(sent));
  }
  return fd;
}

// The frames as they come, each to received, until it returns false, the
// other side hangs up, a frame is no frame of ours, or the deadline passes.
// buffer: what was read and not yet handed on, from one call to the next.
void ReadFrames(int fd, std::string& buffer, Moment deadline,
                const std::function<bool(const std::string&)>& received) {
  std::array<char, 4096> chunk{};
  for (;;) {
    // Frames already in the buffer are handed on before any read, so those left by an earlier call
    // come without waiting.
    std::string text;
    const FrameState state = ReadFrame(buffer, text);
    if (state == FrameState::TooLarge) return;
    if (state == FrameState::Complete) {
      buffer.erase(0, 4 + text.size());
      if (!received(text)) return;
      continue;
    }
    if (!WaitFor(fd, POLLIN, deadline)) return;
    const ssize_t got = read(fd, chunk.data(), chunk.size());
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // A read of 0 is the other side hanging up.
    if (got <= 0) return;
    buffer.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

}  // namespace

port::RemoteAnswer Send(const std::string& path, const std::string& message, Moment deadline) {
  port::Delivery failed = port::Delivery::NoServer;
  const Descriptor fd = Connect(path, message, deadline, failed);
  if (!fd.Valid()) return {failed, {}};
  std::string buffer;
  std::optional<std::string> reply;
  // The callback keeps the first frame and returns false, so exactly one frame is read.
  ReadFrames(fd.Get(), buffer, deadline, [&reply](const std::string& text) {
    reply = text;
    return false;
  });
  // The message went out, yet no frame came before the deadline or the hang-up.
  if (!reply) return {port::Delivery::NoAnswer, {}};
  return {port::Delivery::Answered, *reply};
}

port::Delivery Follow(const std::string& path, const std::string& message, Moment deadline,
                      const std::function<bool(const std::string&)>& received) {
  port::Delivery failed = port::Delivery::NoServer;
  const Descriptor fd = Connect(path, message, deadline, failed);
  if (!fd.Valid()) return failed;
  // One buffer serves both ReadFrames calls, so frames that arrived with the answer are not lost.
  std::string buffer;
  bool answered = false;
  bool more = true;
  ReadFrames(fd.Get(), buffer, deadline, [&](const std::string& text) {
    answered = true;
    more = received(text);
    return false;
  });
  if (!answered) return port::Delivery::NoAnswer;
  // The line runs as long as it likes: no deadline for what follows.
  if (more) ReadFrames(fd.Get(), buffer, Moment::max(), received);
  return port::Delivery::Answered;
}

std::vector<std::string> ServedAddresses(const std::string& folder) {
  std::vector<std::string> addresses;
  // closedir runs on every return through the unique_ptr.
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(folder.c_str()), closedir);
  if (!entries) return addresses;
  while (const dirent* entry = readdir(entries.get())) {
    struct stat status {};
    const std::string name = entry->d_name;
    // lstat keeps only the socket entries themselves: links, ".", ".." and lock files are skipped;
    // names are returned without the folder.
    if (lstat((folder + "/" + name).c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
      addresses.push_back(name);
    }
  }
  return addresses;
}

}  // namespace morvane::localsocket
