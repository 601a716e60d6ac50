#include "EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <utility>

namespace morvane {

namespace {

constexpr std::array<int, 3> Signals = {SIGTERM, SIGINT, SIGHUP};

// A handler reaches nothing but globals; this one is written before the
// handlers are installed and after they are removed.
std::atomic<int> signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "written from a signal handler");

extern "C" void WriteToSignalPipe(int) {
  const int savedErrno = errno;
  const char byte = 0;
  // A full pipe already holds a request; one is as good as many.
  [[maybe_unused]] const ssize_t written = write(signalPipe.load(), &byte, 1);
  errno = savedErrno;
}

}  // namespace

EndSignals::EndSignals(std::function<void()> requested) : requested_(std::move(requested)) {
  if (pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;  // signals keep their default
  signalPipe.store(pipe_[1]);
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
  struct sigaction action {};
  action.sa_handler = WriteToSignalPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < Signals.size(); ++i) sigaction(Signals[i], &action, &previous_[i]);
}

EndSignals::~EndSignals() {
  if (!notifier_) return;
  for (std::size_t i = 0; i < Signals.size(); ++i) sigaction(Signals[i], &previous_[i], nullptr);
  signalPipe.store(-1);
  close(pipe_[0]);
  close(pipe_[1]);
}

void EndSignals::Drain() {
  char bytes[16];
  while (read(pipe_[0], bytes, sizeof bytes) > 0) {
  }
  requested_();
}

}  // namespace morvane
